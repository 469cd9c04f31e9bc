#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/QuatBatch.h"

namespace bb {

namespace {
// The key segment holding t and the eased fraction through it.
struct Segment {
    size_t a, b;
    float f;
};

Segment Find(const std::vector<float>& times, float t) {
    const size_t n = times.size();
    if (n == 1 || t <= times.front()) return {0, 0, 0.0f};
    if (t >= times.back()) return {n - 1, n - 1, 0.0f};
    // Clips hold a handful of keys per track: a linear scan beats a search.
    size_t b = 1;
    while (times[b] < t) ++b;
    const size_t a = b - 1;
    const float span = times[b] - times[a];
    float f = span > 0 ? (t - times[a]) / span : 1.0f;
    f = f * f * (3.0f - 2.0f * f);
    return {a, b, f};
}

// The sum Nlerp normalises.
glm::quat Blend(const glm::quat& a, glm::quat b, float f) {
    if (glm::dot(a, b) < 0) b = -b;
    return a * (1.0f - f) + b * f;
}
// Normalised lerp along the shorter arc; close enough to a slerp for the
// small steps between neighbouring keys, and much cheaper.
glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float f) { return glm::normalize(Blend(a, b, f)); }

// The most key time lists one sampling keeps its segments for on the stack;
// a clip with more finds the segment of the rest track by track.
constexpr size_t kMaxSharedKeys = 16;
}  // namespace

void AnimationClip::Compile() {
    keyTimes.clear();
    auto index = [this](const std::vector<float>& times) {
        if (times.empty()) return -1;
        for (size_t i = 0; i < keyTimes.size(); ++i)
            if (keyTimes[i] == times) return int(i);
        keyTimes.push_back(times);
        return int(keyTimes.size() - 1);
    };
    keyedRotations.clear();
    keyedOffsets.clear();
    rotationValues.clear();
    rotationTowards.clear();
    offsetValues.clear();
    for (JointTrack& t : tracks) {
        t.rotationKeys = index(t.rotationTimes);
        t.offsetKeys = index(t.offsetTimes);
        if (!t.rotations.empty()) {
            keyedRotations.push_back({uint32_t(t.joint), uint32_t(t.rotationKeys), uint32_t(rotationValues.size())});
            rotationValues.insert(rotationValues.end(), t.rotations.begin(), t.rotations.end());
            for (size_t k = 0; k < t.rotations.size(); ++k)
                rotationTowards.push_back(k + 1 < t.rotations.size() ? OnSideOf(t.rotations[k], t.rotations[k + 1])
                                                                     : t.rotations[k]);
        }
        if (!t.offsets.empty()) {
            keyedOffsets.push_back({uint32_t(t.joint), uint32_t(t.offsetKeys), uint32_t(offsetValues.size())});
            offsetValues.insert(offsetValues.end(), t.offsets.begin(), t.offsets.end());
        }
    }
}

namespace {
// std::fmod for a time that has looped some thousands of times: x - n * y is
// exact in doubles (n below 2^29, y of 24 bits), and so is the one step that
// mends an n the division rounded to the neighbouring integer. Anything else
// goes to the library, which is exact too but walks the bits.
float LoopFmod(float x, float y, double& passes) {
    if (x >= 0 && x < y) {
        passes = 0;
        return x;
    }
    if (!(x >= 0) || !(y > 0) || !std::isfinite(x) || !std::isfinite(y)) return std::fmod(x, y);
    // Any whole number of passes that leaves the rest inside the clip is the
    // one, and its rest is exact: a right guess needs no division.
    if (passes >= 0 && passes < 536870912.0)
        if (const double r = double(x) - passes * double(y); r >= 0 && r < double(y)) return float(r);
    double n = std::floor(double(x) / double(y));
    if (n >= 536870912.0) return std::fmod(x, y);
    double r = double(x) - n * double(y);
    if (r < 0) {
        r += double(y);
        n -= 1;
    } else if (r >= double(y)) {
        r -= double(y);
        n += 1;
    }
    passes = n;
    return float(r);
}
}  // namespace

float AnimationClip::ClipTime(float seconds) const {
    double passes = -1;
    return ClipTime(seconds, passes);
}

float AnimationClip::ClipTime(float seconds, double& passes) const {
    return loop ? LoopFmod(seconds, length, passes) : std::min(seconds, length);
}

void AnimationClip::Sample(float seconds, glm::quat* rotations, glm::vec3* offsets, Blends blends) const {
    Segment shared[kMaxSharedKeys];
    const size_t n = std::min(keyTimes.size(), kMaxSharedKeys);
    for (size_t k = 0; k < n; ++k) shared[k] = Find(keyTimes[k], seconds);
    auto segment = [&](int keys, const std::vector<float>& times) {
        return keys >= 0 && size_t(keys) < n ? shared[keys] : Find(times, seconds);
    };
    // The blends between two keys are made together, a batch at a time, and
    // written in track order as they would be one by one.
    constexpr size_t kBatch = 16;
    glm::quat from[kBatch], to[kBatch], blend[kBatch];
    float fraction[kBatch];
    size_t joint[kBatch], pending = 0;
    auto flush = [&] {
        if (pending == 0) return;
        if (blends == Blends::Normalized)
            BlendNormalizeQuats(from, to, fraction, blend, pending);
        else
            BlendQuats(from, to, fraction, blend, pending);
        for (size_t i = 0; i < pending; ++i) rotations[joint[i]] = blend[i];
        pending = 0;
    };
    for (const JointTrack& t : tracks) {
        if (!t.rotations.empty()) {
            const Segment s = segment(t.rotationKeys, t.rotationTimes);
            if (s.a == s.b) {
                flush();
                rotations[size_t(t.joint)] = t.rotations[s.a];
            } else {
                if (pending == kBatch) flush();
                from[pending] = t.rotations[s.a];
                to[pending] = t.rotations[s.b];
                fraction[pending] = s.f;
                joint[pending++] = size_t(t.joint);
            }
        }
        if (!t.offsets.empty()) {
            const Segment s = segment(t.offsetKeys, t.offsetTimes);
            offsets[size_t(t.joint)] =
                s.a == s.b ? t.offsets[s.a] : t.offsets[s.a] + (t.offsets[s.b] - t.offsets[s.a]) * s.f;
        }
    }
    flush();
}

void AnimationClip::TurnRests(float seconds, const glm::quat* rests, glm::quat* turned, glm::vec3* offsets) const {
    // Where the time falls among each list of key times, and the blend's fraction laid out for it.
    struct Pick {
        PreparedFraction f;
        size_t a;
        bool hold;
    };
    const auto make = [](const Segment& s) { return Pick{PrepareFraction(s.f), s.a, s.a == s.b}; };
    Pick shared[kMaxSharedKeys], own;
    const size_t n = std::min(keyTimes.size(), kMaxSharedKeys);
    for (size_t k = 0; k < n; ++k) shared[k] = make(Find(keyTimes[k], seconds));
    const auto pick = [&](uint32_t times) -> const Pick& {
        if (times < n) return shared[times];
        own = make(Find(keyTimes[times], seconds));
        return own;
    };
    for (const Keyed& k : keyedRotations) {
        const Pick& p = pick(k.times);
        const glm::quat* keys = rotationValues.data() + k.first;
        turned[k.joint] = p.hold ? Turned(rests[k.joint], keys[p.a])
                                 : TurnedBetween(rests[k.joint], keys[p.a], rotationTowards[k.first + p.a], p.f);
    }
    for (const Keyed& k : keyedOffsets) {
        const Pick& p = pick(k.times);
        const glm::vec3* keys = offsetValues.data() + k.first;
        offsets[k.joint] = p.hold ? keys[p.a] : keys[p.a] + (keys[p.a + 1] - keys[p.a]) * p.f.take[0];
    }
}

glm::quat AnimationClip::SampleRotation(const JointTrack& track, float seconds) {
    if (track.rotations.empty()) return glm::quat(1, 0, 0, 0);
    const Segment s = Find(track.rotationTimes, seconds);
    return s.a == s.b ? track.rotations[s.a] : Nlerp(track.rotations[s.a], track.rotations[s.b], s.f);
}

glm::vec3 AnimationClip::SampleOffset(const JointTrack& track, float seconds) {
    if (track.offsets.empty()) return glm::vec3(0.0f);
    const Segment s = Find(track.offsetTimes, seconds);
    return s.a == s.b ? track.offsets[s.a] : track.offsets[s.a] + (track.offsets[s.b] - track.offsets[s.a]) * s.f;
}

}  // namespace bb
