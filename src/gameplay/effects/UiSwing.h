#pragma once

#include "engine/core/objects/Component.h"

namespace bb::game {

// On a screen rectangle: swings it side to side about where it stands,
// `distance` canvas units to each side, `time` seconds a sweep, easing at both
// ends, for as long as it lives (the "drag to steer" hand).
class UiSwing : public Component {
public:
    float distance = 120.0f;
    float time = 0.8f;

    void OnStart() override;
};

}  // namespace bb::game
