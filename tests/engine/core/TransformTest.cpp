#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Transform.h"

namespace bb {
namespace {

// Rotations normalised in a batch are stored without normalising again, so a
// batch must give glm::normalize's bits exactly: every length, the degenerate
// ones, and the tail of a batch that is not a multiple of four.
TEST(Transforms, NormalizingQuaternionsInABatchGivesGlmsBits) {
    std::vector<glm::quat> in;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(int32_t(seed >> 8) - (1 << 23)) / float(1 << 23);
    };
    for (float scale : {1e-30f, 1e-6f, 0.5f, 1.0f, 3.0f, 1e6f, 1e18f})
        for (int i = 0; i < 40; ++i) in.emplace_back(next() * scale, next() * scale, next() * scale, next() * scale);
    in.emplace_back(0.0f, 0.0f, 0.0f, 0.0f);
    in.emplace_back(-0.0f, 0.0f, -0.0f, 0.0f);
    in.emplace_back(1.0f, 0.0f, 0.0f, 0.0f);
    in.emplace_back(0.0f, 1e-30f, 0.0f, 0.0f);  // squares to zero
    in.emplace_back(0.0f, 0.0f, 0.0f, 0.0f);
    for (size_t n : {size_t(0), size_t(1), size_t(3), size_t(4), size_t(7), in.size()}) {
        std::vector<glm::quat> batch(in.begin(), in.begin() + long(n));
        NormalizeQuats(batch.data(), n);
        for (size_t i = 0; i < n; ++i) {
            const glm::quat one = glm::normalize(in[i]);
            EXPECT_EQ(std::memcmp(&batch[i], &one, sizeof one), 0)
                << "quaternion " << i << " of " << n << ": " << in[i].w << " " << in[i].x << " " << in[i].y << " "
                << in[i].z;
        }
    }
}

}  // namespace
}  // namespace bb
