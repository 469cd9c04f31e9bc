#pragma once
#include <glm/gtc/quaternion.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bb {

// One quaternion at a time in one vector register, for a loop that picks its
// quaternions from here and there (a clip's keys, a rig's rest poses) and
// would spend more on gathering them into batches than on the arithmetic.
// What does not change from frame to frame (the side of a pair of keys) is
// worked out once; a rest is read as it is (a crowd's poses read many, and
// memory costs more than the shuffles). Each gives glm's bits exactly: glm's
// operations in glm's order, and vector and scalar instructions round alike.
// Header-only, so that a caller's loop keeps its values in registers.

// The fraction of a blend between two keys, each part in every lane.
struct PreparedFraction {
    alignas(16) float keep[4];  // 1 - f, for the key it comes from
    alignas(16) float take[4];  // f, for the key it goes to
};

inline PreparedFraction PrepareFraction(float f) {
    const float g = 1.0f - f;
    return {{g, g, g, g}, {f, f, f, f}};
}

// The key a blend goes to, put on the side of the key it comes from: the
// choice of the shorter arc, which depends on the two keys alone.
inline glm::quat OnSideOf(const glm::quat& from, const glm::quat& to) { return glm::dot(from, to) < 0 ? -to : to; }

#if defined(__SSE2__)
namespace quat_lane {
inline __m128 Load(const glm::quat& q) { return _mm_loadu_ps(&q.x); }
inline void Store(__m128 v, glm::quat& q) { _mm_storeu_ps(&q.x, v); }

// glm's product p * q, term by term from the left: a - b is a + (-b) in
// floating point, so the minus signs of the w part ride on its terms.
inline __m128 Product(__m128 p, __m128 q) {
    const __m128 lastNegated = _mm_castsi128_ps(_mm_set_epi32(int(0x80000000), 0, 0, 0));
    const __m128 t1 = _mm_mul_ps(_mm_shuffle_ps(p, p, _MM_SHUFFLE(3, 3, 3, 3)), q);
    const __m128 t2 = _mm_mul_ps(_mm_xor_ps(_mm_shuffle_ps(p, p, _MM_SHUFFLE(0, 2, 1, 0)), lastNegated),
                                 _mm_shuffle_ps(q, q, _MM_SHUFFLE(0, 3, 3, 3)));
    const __m128 t3 = _mm_mul_ps(_mm_xor_ps(_mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 0, 2, 1)), lastNegated),
                                 _mm_shuffle_ps(q, q, _MM_SHUFFLE(1, 1, 0, 2)));
    const __m128 t4 =
        _mm_mul_ps(_mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 1, 0, 2)), _mm_shuffle_ps(q, q, _MM_SHUFFLE(2, 0, 2, 1)));
    return _mm_sub_ps(_mm_add_ps(_mm_add_ps(t1, t2), t3), t4);
}
}  // namespace quat_lane
#endif

// rest * q, glm's product, left unnormalised for a batch to normalise: the
// square root and the division are the slow part, and a batch makes eight
// of each at once.
inline glm::quat Turned(const glm::quat& rest, const glm::quat& q) {
#if defined(__SSE2__)
    glm::quat out;
    quat_lane::Store(quat_lane::Product(quat_lane::Load(rest), quat_lane::Load(q)), out);
    return out;
#else
    return rest * q;
#endif
}

// rest * (from * (1 - f) + towards * f), towards being the next key on
// from's side (OnSideOf): a joint's rest turned by the unnormalised blend
// between two keys, itself unnormalised.
inline glm::quat TurnedBetween(const glm::quat& rest, const glm::quat& from, const glm::quat& towards,
                               const PreparedFraction& f) {
#if defined(__SSE2__)
    glm::quat out;
    const __m128 pose = _mm_add_ps(_mm_mul_ps(quat_lane::Load(from), _mm_load_ps(f.keep)),
                                   _mm_mul_ps(quat_lane::Load(towards), _mm_load_ps(f.take)));
    quat_lane::Store(quat_lane::Product(quat_lane::Load(rest), pose), out);
    return out;
#else
    return rest * (from * f.keep[0] + towards * f.take[0]);
#endif
}

}  // namespace bb
