/*
 * Keeps a character's blend-shape weights behind bounds checks, so a bad index writes nothing and
 * reads as 0, and registers the component type for reflection.
 */
#include "engine/render/SkinnedMesh.h"

#include <algorithm>

#include "engine/core/reflection/TypeBuilder.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<SkinnedMesh>("SkinnedMesh").Done();
}  // namespace

void SkinnedMesh::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= kShapeCount) return;
    weights_[size_t(index)] = std::clamp(weight, 0.0f, 100.0f);
}

float SkinnedMesh::GetBlendShapeWeight(int index) const {
    return index >= 0 && index < kShapeCount ? weights_[size_t(index)] : 0.0f;
}

}  // namespace bb
