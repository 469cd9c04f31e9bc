#pragma once
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/objects/Component.h"

namespace bb {

// The root of a screen UI. Its area fills the window; its size in canvas units
// follows the reference resolution, scaled to match the window's width, its
// height, or a blend of both, so that a layout authored for the reference
// looks the same on every window. Canvas units have y up, origin bottom-left.
class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    // 0 matches the width, 1 the height; values between blend the two on a log scale.
    float matchWidthOrHeight = 0.5f;
    // Canvases draw in increasing order; the later one is on top for clicks too.
    int32_t sortOrder = 0;
    // Content path of the font of its text labels that name none
    // ("fonts/Comfortaa-Bold.ttf"); empty: the engine's default font.
    std::string font;

    // Window pixels per canvas unit for a window of this size.
    float ScaleFor(glm::vec2 screen) const;
    // The canvas area in canvas units for a window of this size.
    glm::vec2 SizeFor(glm::vec2 screen) const;
    // The same, for the screen size of the engine input.
    float Scale() const;
    glm::vec2 Size() const;
};

// The screen size of the engine input, in pixels.
glm::vec2 ScreenSize();

}  // namespace bb
