#pragma once
#include <cstddef>

#include <glm/gtc/quaternion.hpp>

namespace bb {

// Quaternion arithmetic on arrays, four at a time (the products eight) where the CPU has the vector
// instructions for it. Each gives glm's bits exactly, element by element: the
// operations are glm's own, in the same order, and vector and scalar
// instructions round alike. Poses written through these match poses written
// one rotation at a time, so an animated crowd looks and falls the same.

// q[i] = glm::normalize(q[i]).
void NormalizeQuats(glm::quat* q, size_t n);
// lhs[i] = glm::normalize(lhs[i] * rhs[i]): a joint's rest turned by its pose.
void MultiplyNormalizeQuats(glm::quat* lhs, const glm::quat* rhs, size_t n);
// out[i] = glm::normalize(a[i] * (1 - f[i]) + b'[i] * f[i]), where b' is b[i],
// negated when its dot product with a[i] is below zero: the normalised lerp
// along the shorter arc between two keys.
void BlendNormalizeQuats(const glm::quat* a, const glm::quat* b, const float* f, glm::quat* out, size_t n);
// The same blend, left unnormalised: for a rotation normalised later anyway.
void BlendQuats(const glm::quat* a, const glm::quat* b, const float* f, glm::quat* out, size_t n);

}  // namespace bb
