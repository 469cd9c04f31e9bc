#pragma once
#include <glm/vec2.hpp>

#include "engine/core/objects/Component.h"

namespace bb {

// A screen coming in: each time its object is shown it fades in from clear,
// grows from `fromScale` to its size with a little overshoot and slides in
// from `fromOffset` (canvas units), over `seconds` of unscaled time (it plays
// in a paused game too), after `delay`. The fade needs a UiGroup on the
// object (authored with it; without one it warns and only grows). A screen
// that is fading in still takes clicks from its second frame on.
class UiTransition : public Component {
public:
    float seconds = 0.28f;
    float delay = 0.0f;
    float fromScale = 0.9f;
    glm::vec2 fromOffset{0.0f, 0.0f};
    // Whether the fade is part of it (a screen drawn over a backdrop of its own may only grow).
    bool fade = true;

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

    // How far in it is, 0..1 (1 when done).
    float Progress() const;

private:
    void Apply(float t);
    float age_ = 0.0f;
    bool running_ = false;
    bool placed_ = false;
    glm::vec2 restPosition_{0.0f};
};

}  // namespace bb
