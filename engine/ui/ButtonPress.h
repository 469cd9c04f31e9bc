#pragma once
#include "engine/core/objects/Component.h"

namespace bb {

// A button that answers the finger: on the object of a UiButton, it sinks to
// `pressedScale` while a press holds the button and springs back, a little
// past its size, when let go; a click made without a pointer (keys, a pad)
// gives it the same little bounce. With `breathe` it swells gently while idle,
// for the one button a screen wants pressed. It runs on unscaled time, so it
// answers in a paused game too.
class ButtonPress : public Component {
public:
    float pressedScale = 0.9f;
    bool breathe = false;

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDestroy() override;

    // The scale it gives its object now.
    float Scale() const { return scale_; }

private:
    float scale_ = 1.0f;
    float velocity_ = 0.0f;
    float clock_ = 0.0f;
};

}  // namespace bb
