#pragma once
#include "engine/core/objects/Component.h"

namespace bb {

// Opacity and interaction of a whole UI subtree. Opacities multiply down the
// hierarchy; a subtree at opacity 0 is invisible and takes no clicks.
class UiGroup : public Component {
public:
    // Kept within 0..1.
    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a); }

    // When false, clicks pass through the subtree to what lies below.
    bool blocksClicks = true;
    // When false, buttons, sliders and fields in the subtree do not react
    // (they still catch clicks unless blocksClicks is off).
    bool interactable = true;

    void OnCreate() override { SetAlpha(alpha_); }

private:
    friend struct UiGroupFields;
    float alpha_ = 1.0f;
};

}  // namespace bb
