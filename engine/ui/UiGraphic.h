#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/objects/Component.h"
#include "engine/ui/UiDrawList.h"

namespace bb {

class Font;

// Where and how a graphic is drawn this frame, worked out by the UI system.
struct UiPaint {
    glm::vec2 min{0.0f};         // top-left corner in window pixels
    glm::vec2 max{0.0f};         // bottom-right corner in window pixels
    float pixelsPerUnit = 1.0f;  // window pixels per canvas unit, local scale included
    float alpha = 1.0f;          // product of the group opacities above
    Font* font = nullptr;        // the canvas's font for labels that name none (null: the default)
};

// Something visible on a canvas: an image or a text label. It draws into the
// rectangle of its object and, when it is a click target, stops clicks from
// reaching what lies below it.
class UiGraphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    const glm::vec4& Color() const { return color; }
    void SetColor(const glm::vec4& c) { color = c; }

    // Appends this graphic's quads for the frame; while the list is not drawn,
    // adds none but still reports what drawing would (a text's missing sprite).
    virtual void Emit(const UiPaint& paint, UiDrawList& out) = 0;
};

}  // namespace bb
