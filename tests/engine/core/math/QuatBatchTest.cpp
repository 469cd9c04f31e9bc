/*
 * Runs quaternion batch functions, and the one-at-a-time products that feed them, against plain
 * glm formulas and compares the results byte by byte. One shared set of inputs is built first:
 * pseudo-random quaternions at several magnitudes, then degenerate ones. A table then pairs a
 * batch call with a formula that computes element i from the untouched inputs. The loop at the end
 * drives the pairs over several lengths.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math/QuatBatch.h"
#include "engine/core/math/QuatLane.h"

namespace bb {
namespace {

// Rotations made in a batch are stored without normalising again, so a batch
// must give glm's bits exactly: every length, the degenerate ones, opposite
// arcs, and the tail of a batch that is not a multiple of four or eight. The
// one-at-a-time products feed a batch normalisation, so they must too.
TEST(QuatBatches, EveryKernelGivesGlmsBits) {
    std::vector<glm::quat> in, other;
    std::vector<float> f;
    uint32_t seed = 12345;
    // A fixed seed makes the run repeatable. The shift leaves 24 bits, so the value before
    // division lies in -8388608 to 8388607, which a float holds exactly, and the result lies in
    // [-1, 1).
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(int32_t(seed >> 8) - (1 << 23)) / float(1 << 23);
    };
    // At 1e-30 the squares underflow to zero in a float, while at 1e18 they reach about 1e36 and
    // still fit.
    for (float scale : {1e-30f, 1e-6f, 0.5f, 1.0f, 3.0f, 1e6f, 1e18f})
        for (int i = 0; i < 40; ++i) {
            in.emplace_back(next() * scale, next() * scale, next() * scale, next() * scale);
            other.emplace_back(next(), next(), next(), next());
            // Maps [-1, 1) to a blend fraction in [0, 1).
            f.push_back(next() * 0.5f + 0.5f);
        }
    const glm::quat special[] = {{0, 0, 0, 0}, {-0.0f, 0, -0.0f, 0}, {1, 0, 0, 0}, {0, 1e-30f, 0, 0}, {0, 0, 0, 0}};
    for (const glm::quat& q : special) {
        in.push_back(q);
        other.push_back(-q);  // the far arc
        f.push_back(0.0f);
    }
    using Kernel = std::function<void(std::vector<glm::quat>&, size_t)>;
    using One = std::function<glm::quat(size_t)>;
    const struct {
        std::string name;
        Kernel batch;
        One one;
    } kernels[] = {
        {"normalize", [&](std::vector<glm::quat>& q, size_t n) { NormalizeQuats(q.data(), n); },
         [&](size_t i) { return glm::normalize(in[i]); }},
        {"product, one at a time",
         [&](std::vector<glm::quat>& q, size_t n) {
             for (size_t i = 0; i < n; ++i) q[i] = Turned(q[i], other[i]);
         },
         [&](size_t i) { return in[i] * other[i]; }},
        {"product with a blend, one at a time",
         [&](std::vector<glm::quat>& q, size_t n) {
             // The third rotation is read from the far end of other, so that it differs from the
             // left factor other[i] except at the middle element.
             for (size_t i = 0; i < n; ++i)
                 q[i] =
                     TurnedBetween(other[i], q[i], OnSideOf(q[i], other[other.size() - 1 - i]), PrepareFraction(f[i]));
         },
         [&](size_t i) {
             glm::quat b = other[other.size() - 1 - i];
             if (glm::dot(in[i], b) < 0) b = -b;
             return other[i] * (in[i] * (1.0f - f[i]) + b * f[i]);
         }},
        {"multiply", [&](std::vector<glm::quat>& q, size_t n) { MultiplyNormalizeQuats(q.data(), other.data(), n); },
         [&](size_t i) { return glm::normalize(in[i] * other[i]); }},
        {"blend",
         [&](std::vector<glm::quat>& q, size_t n) {
             BlendNormalizeQuats(in.data(), other.data(), f.data(), q.data(), n);
         },
         [&](size_t i) {
             glm::quat b = other[i];
             if (glm::dot(in[i], b) < 0) b = -b;
             return glm::normalize(in[i] * (1.0f - f[i]) + b * f[i]);
         }},
        {"blend, unnormalised",
         [&](std::vector<glm::quat>& q, size_t n) { BlendQuats(in.data(), other.data(), f.data(), q.data(), n); },
         [&](size_t i) {
             glm::quat b = other[i];
             if (glm::dot(in[i], b) < 0) b = -b;
             return in[i] * (1.0f - f[i]) + b * f[i];
         }},
    };
    for (const auto& k : kernels)
        for (size_t n : {size_t(0), size_t(1), size_t(3), size_t(4), size_t(7), size_t(8), size_t(15), in.size()}) {
            // A fresh copy for each run, because kernels overwrite it; the reference formulas go
            // on reading in. With 285 inputs the longest run leaves a tail of five after groups of
            // eight.
            std::vector<glm::quat> batch(in.begin(), in.begin() + long(n));
            k.batch(batch, n);
            for (size_t i = 0; i < n; ++i) {
                const glm::quat one = k.one(i);
                // Comparing bytes tells -0.0 from 0.0 and accepts identical NaNs, neither of which
                // == would do.
                EXPECT_EQ(std::memcmp(&batch[i], &one, sizeof one), 0)
                    << k.name << ", quaternion " << i << " of " << n << ": " << in[i].w << " " << in[i].x << " "
                    << in[i].y << " " << in[i].z;
            }
        }
}

}  // namespace
}  // namespace bb
