#include "engine/animation/AnimationClip.h"

#include <algorithm>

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

// Normalised lerp along the shorter arc; close enough to a slerp for the
// small steps between neighbouring keys, and much cheaper.
glm::quat Nlerp(const glm::quat& a, glm::quat b, float f) {
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(a * (1.0f - f) + b * f);
}
}  // namespace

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
