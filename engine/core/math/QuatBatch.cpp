#include "engine/core/math/QuatBatch.h"

#include <cstddef>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace bb {

static_assert(sizeof(glm::quat) == 4 * sizeof(float) && offsetof(glm::quat, x) == 0 &&
                  offsetof(glm::quat, w) == 3 * sizeof(float),
              "quaternions are packed as x, y, z, w");

namespace {

#if !defined(__SSE2__)
glm::quat ShorterArcBlend(const glm::quat& a, glm::quat b, float f) {
    if (glm::dot(a, b) < 0) b = -b;
    return a * (1.0f - f) + b * f;
}
#endif

#if defined(__SSE2__)
// Four quaternions as lanes of x, y, z and w.
struct Lanes {
    __m128 x, y, z, w;
};

Lanes Load(const glm::quat* q) {
    const float* p = reinterpret_cast<const float*>(q);
    Lanes l{_mm_loadu_ps(p), _mm_loadu_ps(p + 4), _mm_loadu_ps(p + 8), _mm_loadu_ps(p + 12)};
    _MM_TRANSPOSE4_PS(l.x, l.y, l.z, l.w);
    return l;
}

void Store(Lanes l, glm::quat* q) {
    float* p = reinterpret_cast<float*>(q);
    _MM_TRANSPOSE4_PS(l.x, l.y, l.z, l.w);
    _mm_storeu_ps(p, l.x);
    _mm_storeu_ps(p + 4, l.y);
    _mm_storeu_ps(p + 8, l.z);
    _mm_storeu_ps(p + 12, l.w);
}

// The last one to three of a batch go through the same steps, the missing
// lanes zero: a lane's result depends on that lane alone.
Lanes LoadFirst(const glm::quat* q, size_t n) {
    const float* p = reinterpret_cast<const float*>(q);
    const __m128 zero = _mm_setzero_ps();
    Lanes l{_mm_loadu_ps(p), n > 1 ? _mm_loadu_ps(p + 4) : zero, n > 2 ? _mm_loadu_ps(p + 8) : zero, zero};
    _MM_TRANSPOSE4_PS(l.x, l.y, l.z, l.w);
    return l;
}

__m128 LoadFirst(const float* f, size_t n) { return _mm_setr_ps(f[0], n > 1 ? f[1] : 0.0f, n > 2 ? f[2] : 0.0f, 0.0f); }

void StoreFirst(Lanes l, glm::quat* q, size_t n) {
    float* p = reinterpret_cast<float*>(q);
    _MM_TRANSPOSE4_PS(l.x, l.y, l.z, l.w);
    _mm_storeu_ps(p, l.x);
    if (n > 1) _mm_storeu_ps(p + 4, l.y);
    if (n > 2) _mm_storeu_ps(p + 8, l.z);
}

// glm::normalize's own steps: the dot product summed as (ww + xx) + (yy + zz),
// the square root, one over it, and each part multiplied by that; a length of
// zero or less gives the identity.
Lanes Normalized(Lanes q) {
    const __m128 one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps();
    const __m128 dot = _mm_add_ps(_mm_add_ps(_mm_mul_ps(q.w, q.w), _mm_mul_ps(q.x, q.x)),
                                  _mm_add_ps(_mm_mul_ps(q.y, q.y), _mm_mul_ps(q.z, q.z)));
    const __m128 len = _mm_sqrt_ps(dot);
    const __m128 inv = _mm_div_ps(one, len);
    const __m128 degenerate = _mm_cmple_ps(len, zero);
    return {_mm_andnot_ps(degenerate, _mm_mul_ps(q.x, inv)), _mm_andnot_ps(degenerate, _mm_mul_ps(q.y, inv)),
            _mm_andnot_ps(degenerate, _mm_mul_ps(q.z, inv)),
            _mm_or_ps(_mm_and_ps(degenerate, one), _mm_andnot_ps(degenerate, _mm_mul_ps(q.w, inv)))};
}

// glm's product p * q, term by term from the left.
Lanes Product(const Lanes& p, const Lanes& q) {
    // Lambdas, not the intrinsics' addresses: those have no body to point at in an unoptimised build.
    const auto mul = [](__m128 a, __m128 b) { return _mm_mul_ps(a, b); };
    const auto add = [](__m128 a, __m128 b) { return _mm_add_ps(a, b); };
    const auto sub = [](__m128 a, __m128 b) { return _mm_sub_ps(a, b); };
    return {sub(add(add(mul(p.w, q.x), mul(p.x, q.w)), mul(p.y, q.z)), mul(p.z, q.y)),
            sub(add(add(mul(p.w, q.y), mul(p.y, q.w)), mul(p.z, q.x)), mul(p.x, q.z)),
            sub(add(add(mul(p.w, q.z), mul(p.z, q.w)), mul(p.x, q.y)), mul(p.y, q.x)),
            sub(sub(sub(mul(p.w, q.w), mul(p.x, q.x)), mul(p.y, q.y)), mul(p.z, q.z))};
}

// a * (1 - f) + b * f, b negated where its dot product with a, summed as glm
// sums it, is below zero.
Lanes Blend(const Lanes& a, Lanes b, __m128 f) {
    const __m128 dot = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a.w, b.w), _mm_mul_ps(a.x, b.x)),
                                  _mm_add_ps(_mm_mul_ps(a.y, b.y), _mm_mul_ps(a.z, b.z)));
    const __m128 flip = _mm_and_ps(_mm_cmplt_ps(dot, _mm_setzero_ps()), _mm_set1_ps(-0.0f));
    b = {_mm_xor_ps(b.x, flip), _mm_xor_ps(b.y, flip), _mm_xor_ps(b.z, flip), _mm_xor_ps(b.w, flip)};
    const __m128 g = _mm_sub_ps(_mm_set1_ps(1.0f), f);
    const auto lerp = [&](__m128 p, __m128 q) { return _mm_add_ps(_mm_mul_ps(p, g), _mm_mul_ps(q, f)); };
    return {lerp(a.x, b.x), lerp(a.y, b.y), lerp(a.z, b.z), lerp(a.w, b.w)};
}
#endif

}  // namespace

#if defined(__x86_64__)
namespace {
// Eight at a time where the CPU has the wider vector instructions: the same
// steps on twice the lanes (no fused multiply-add, so the bits are the same).
// Only the products are made this way; they are a crowd's most numerous.
bool HasWideVectors() {
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}

struct WideLanes {
    __m256 x, y, z, w;
};

__attribute__((target("avx"))) WideLanes LoadWide(const glm::quat* q) {
    const float* s = reinterpret_cast<const float*>(q);
    const __m256 r0 = _mm256_loadu2_m128(s + 16, s), r1 = _mm256_loadu2_m128(s + 20, s + 4),
                 r2 = _mm256_loadu2_m128(s + 24, s + 8), r3 = _mm256_loadu2_m128(s + 28, s + 12);
    const __m256 t0 = _mm256_unpacklo_ps(r0, r1), t1 = _mm256_unpacklo_ps(r2, r3), t2 = _mm256_unpackhi_ps(r0, r1),
                 t3 = _mm256_unpackhi_ps(r2, r3);
    return {_mm256_shuffle_ps(t0, t1, 0x44), _mm256_shuffle_ps(t0, t1, 0xEE), _mm256_shuffle_ps(t2, t3, 0x44),
            _mm256_shuffle_ps(t2, t3, 0xEE)};
}

__attribute__((target("avx"))) void StoreWide(const WideLanes& l, glm::quat* q) {
    float* d = reinterpret_cast<float*>(q);
    const __m256 t0 = _mm256_unpacklo_ps(l.x, l.y), t1 = _mm256_unpacklo_ps(l.z, l.w),
                 t2 = _mm256_unpackhi_ps(l.x, l.y), t3 = _mm256_unpackhi_ps(l.z, l.w);
    _mm256_storeu2_m128(d + 16, d, _mm256_shuffle_ps(t0, t1, 0x44));
    _mm256_storeu2_m128(d + 20, d + 4, _mm256_shuffle_ps(t0, t1, 0xEE));
    _mm256_storeu2_m128(d + 24, d + 8, _mm256_shuffle_ps(t2, t3, 0x44));
    _mm256_storeu2_m128(d + 28, d + 12, _mm256_shuffle_ps(t2, t3, 0xEE));
}

__attribute__((target("avx"))) WideLanes NormalizedWide(const WideLanes& r) {
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 dot = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(r.w, r.w), _mm256_mul_ps(r.x, r.x)),
                                     _mm256_add_ps(_mm256_mul_ps(r.y, r.y), _mm256_mul_ps(r.z, r.z)));
    const __m256 len = _mm256_sqrt_ps(dot);
    const __m256 inv = _mm256_div_ps(one, len);
    const __m256 degenerate = _mm256_cmp_ps(len, _mm256_setzero_ps(), _CMP_LE_OQ);
    return {_mm256_andnot_ps(degenerate, _mm256_mul_ps(r.x, inv)),
            _mm256_andnot_ps(degenerate, _mm256_mul_ps(r.y, inv)),
            _mm256_andnot_ps(degenerate, _mm256_mul_ps(r.z, inv)),
            _mm256_or_ps(_mm256_and_ps(degenerate, one), _mm256_andnot_ps(degenerate, _mm256_mul_ps(r.w, inv)))};
}

// All of them normalised, eight at a time; the last one to seven go through
// the same steps in a batch padded with zeros (each lane's result is its own).
__attribute__((target("avx"))) void NormalizeWide(glm::quat* q, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) StoreWide(NormalizedWide(LoadWide(q + i)), q + i);
    if (const size_t left = n - i) {
        // Loaded and stored a quaternion at a time: a call to copy a few bytes costs more than the copy.
        glm::quat* t = q + i;
        const auto at = [&](size_t k) { return k < left ? _mm_loadu_ps(&t[k].x) : _mm_setzero_ps(); };
        alignas(32) glm::quat tail[8];
        for (size_t k = 0; k < 8; ++k) _mm_store_ps(&tail[k].x, at(k));
        StoreWide(NormalizedWide(LoadWide(tail)), tail);
        if (left > 0) _mm_storeu_ps(&t[0].x, _mm_load_ps(&tail[0].x));
        if (left > 1) _mm_storeu_ps(&t[1].x, _mm_load_ps(&tail[1].x));
        if (left > 2) _mm_storeu_ps(&t[2].x, _mm_load_ps(&tail[2].x));
        if (left > 3) _mm_storeu_ps(&t[3].x, _mm_load_ps(&tail[3].x));
        if (left > 4) _mm_storeu_ps(&t[4].x, _mm_load_ps(&tail[4].x));
        if (left > 5) _mm_storeu_ps(&t[5].x, _mm_load_ps(&tail[5].x));
        if (left > 6) _mm_storeu_ps(&t[6].x, _mm_load_ps(&tail[6].x));
    }
}

// The products of the first multiple of eight; returns how many were made.
__attribute__((target("avx"))) size_t MultiplyNormalizeWide(glm::quat* lhs, const glm::quat* rhs, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const WideLanes p = LoadWide(lhs + i), q = LoadWide(rhs + i);
        const WideLanes r{
            _mm256_sub_ps(
                _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(p.w, q.x), _mm256_mul_ps(p.x, q.w)), _mm256_mul_ps(p.y, q.z)),
                _mm256_mul_ps(p.z, q.y)),
            _mm256_sub_ps(
                _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(p.w, q.y), _mm256_mul_ps(p.y, q.w)), _mm256_mul_ps(p.z, q.x)),
                _mm256_mul_ps(p.x, q.z)),
            _mm256_sub_ps(
                _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(p.w, q.z), _mm256_mul_ps(p.z, q.w)), _mm256_mul_ps(p.x, q.y)),
                _mm256_mul_ps(p.y, q.x)),
            _mm256_sub_ps(
                _mm256_sub_ps(_mm256_sub_ps(_mm256_mul_ps(p.w, q.w), _mm256_mul_ps(p.x, q.x)), _mm256_mul_ps(p.y, q.y)),
                _mm256_mul_ps(p.z, q.z))};
        StoreWide(NormalizedWide(r), lhs + i);
    }
    return i;
}
}  // namespace
#endif

void NormalizeQuats(glm::quat* q, size_t n) {
    size_t i = 0;
#if defined(__x86_64__)
    if (HasWideVectors()) return NormalizeWide(q, n);
#endif
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) Store(Normalized(Load(q + i)), q + i);
    if (i < n) StoreFirst(Normalized(LoadFirst(q + i, n - i)), q + i, n - i);
#else
    for (; i < n; ++i) q[i] = glm::normalize(q[i]);
#endif
}

void MultiplyNormalizeQuats(glm::quat* lhs, const glm::quat* rhs, size_t n) {
    size_t i = 0;
#if defined(__x86_64__)
    if (HasWideVectors()) i = MultiplyNormalizeWide(lhs, rhs, n);
#endif
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) Store(Normalized(Product(Load(lhs + i), Load(rhs + i))), lhs + i);
    if (i < n) StoreFirst(Normalized(Product(LoadFirst(lhs + i, n - i), LoadFirst(rhs + i, n - i))), lhs + i, n - i);
#else
    for (; i < n; ++i) lhs[i] = glm::normalize(lhs[i] * rhs[i]);
#endif
}

void BlendQuats(const glm::quat* a, const glm::quat* b, const float* f, glm::quat* out, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) Store(Blend(Load(a + i), Load(b + i), _mm_loadu_ps(f + i)), out + i);
    if (const size_t left = n - i)
        StoreFirst(Blend(LoadFirst(a + i, left), LoadFirst(b + i, left), LoadFirst(f + i, left)), out + i, left);
#else
    for (; i < n; ++i) out[i] = ShorterArcBlend(a[i], b[i], f[i]);
#endif
}

void BlendNormalizeQuats(const glm::quat* a, const glm::quat* b, const float* f, glm::quat* out, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) Store(Normalized(Blend(Load(a + i), Load(b + i), _mm_loadu_ps(f + i))), out + i);
    if (const size_t left = n - i)
        StoreFirst(Normalized(Blend(LoadFirst(a + i, left), LoadFirst(b + i, left), LoadFirst(f + i, left))), out + i,
                   left);
#else
    for (; i < n; ++i) out[i] = glm::normalize(ShorterArcBlend(a[i], b[i], f[i]));
#endif
}

}  // namespace bb
