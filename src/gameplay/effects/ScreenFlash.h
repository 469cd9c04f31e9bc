#pragma once

#include <glm/vec4.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb {
class UiImage;
}

namespace bb::game {

// A full-screen flash: on an image that covers the screen (clear when idle),
// Flash shows a colour and fades it out over `seconds` of unscaled time, so it
// plays through a hit-stop. One per screen; effect entries reach it through a
// FlashCue.
class ScreenFlash : public Component {
public:
    float seconds = 0.22f;

    void Flash(const glm::vec4& color);
    // The flash's alpha now (0 when idle).
    float Alpha() const;

    void OnCreate() override;
    void OnFrame() override;

private:
    Handle<UiImage> image_;
    glm::vec4 color_{1.0f, 1.0f, 1.0f, 0.0f};
    float left_ = 0;
};

// An effect entry's flash of the screen: Flash calls the screen's ScreenFlash
// with this colour (its alpha is the flash's strength at the start).
class FlashCue : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 0.6f};

    void Flash();
};

}  // namespace bb::game
