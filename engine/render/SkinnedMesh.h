#pragma once
#include <array>

#include "engine/core/objects/Component.h"

namespace bb {

// The blend-shape weights of one character, 0..100 each; what each shape
// does is its meshes' (the game's person: 0 the body bulge, 1 the angry
// look). The character's part renderers read these weights when they are drawn.
class SkinnedMesh : public Component {
public:
    static constexpr int kShapeCount = 2;

    // Sets one weight, clamped to 0..100; an index outside the shapes is ignored.
    void SetBlendShapeWeight(int index, float weight);
    // One weight; 0 for an index outside the shapes.
    float GetBlendShapeWeight(int index) const;

private:
    std::array<float, kShapeCount> weights_{};
};

}  // namespace bb
