#pragma once
#include <glm/gtc/quaternion.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bb {

// One quaternion at a time in one vector register, for a loop that picks its
// quaternions from here and there (a clip's keys, a rig's rest poses) and
// would spend more on gathering them into batches than on the arithmetic.
// Each gives glm's bits exactly: glm's operations in glm's order, and vector
// and scalar instructions round alike. Header-only, so that a caller's loop
// keeps its values in registers.

#if defined(__SSE2__)
namespace quat_lane {

inline __m128 Load(const glm::quat& q) { return _mm_loadu_ps(&q.x); }
inline void Store(__m128 v, glm::quat& q) { _mm_storeu_ps(&q.x, v); }

// glm's dot product, (ww + xx) + (yy + zz), in every lane.
inline __m128 Dot(__m128 a, __m128 b) {
    const __m128 m = _mm_mul_ps(a, b);
    const __m128 s =
        _mm_add_ps(_mm_shuffle_ps(m, m, _MM_SHUFFLE(0, 0, 1, 3)), _mm_shuffle_ps(m, m, _MM_SHUFFLE(0, 0, 2, 0)));
    const __m128 d = _mm_add_ss(s, _mm_shuffle_ps(s, s, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_shuffle_ps(d, d, 0);
}

// glm's product p * q, term by term from the left: a - b is a + (-b) in
// floating point, so the minus signs ride on the terms.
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

// a * (1 - f) + b * f, b negated when its dot product with a is below zero.
inline __m128 Blend(__m128 a, __m128 b, float f) {
    const __m128 flip = _mm_and_ps(_mm_cmplt_ps(Dot(a, b), _mm_setzero_ps()), _mm_set1_ps(-0.0f));
    return _mm_add_ps(_mm_mul_ps(a, _mm_set1_ps(1.0f - f)), _mm_mul_ps(_mm_xor_ps(b, flip), _mm_set1_ps(f)));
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

// rest * (a * (1 - f) + b' * f), b' being b on a's side: a joint's rest
// turned by the unnormalised blend between two keys, itself unnormalised.
inline glm::quat TurnedBetween(const glm::quat& rest, const glm::quat& a, const glm::quat& b, float f) {
#if defined(__SSE2__)
    glm::quat out;
    const __m128 pose = quat_lane::Blend(quat_lane::Load(a), quat_lane::Load(b), f);
    quat_lane::Store(quat_lane::Product(quat_lane::Load(rest), pose), out);
    return out;
#else
    const glm::quat side = glm::dot(a, b) < 0 ? -b : b;
    return rest * (a * (1.0f - f) + side * f);
#endif
}

}  // namespace bb
