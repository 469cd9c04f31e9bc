#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/UiGraphic.h"

namespace bb {

// A box with round corners filling its rectangle: the face in its colour,
// and, each when asked for, a soft shadow under it, a darker edge below the
// face (a key that stands off the page), a border round it and a shine over
// the top of the face. It is drawn from small anti-aliased disc pictures cut
// in nine, so its edges stay clean at any size and scale.
class UiRoundedBox : public UiGraphic {
public:
    float radius = 40.0f;  // corner radius in canvas units, at most half the shorter side
    // The edge: the face stands this many canvas units above the bottom of the
    // rectangle, which shows the edge colour (while clear: the face's, darker); none while 0.
    glm::vec4 edgeColor{0.0f, 0.0f, 0.0f, 0.0f};
    float edgeDepth = 0.0f;
    // A line of this colour and width (canvas units) round the box, inside its rectangle.
    glm::vec4 borderColor{0.0f, 0.0f, 0.0f, 0.0f};
    float borderWidth = 0.0f;
    // The shadow: the box's shape moved by the offset (canvas units, y up) and
    // blurred over this many units; none while clear.
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 shadowOffset{0.0f, -12.0f};
    float shadowBlur = 18.0f;
    // 0..1: the opacity of a white band over the upper half of the face.
    float shine = 0.0f;

    void Emit(const UiPaint& paint, UiDrawList& out) override;

    // Adds the nine quads of a rounded box from min to max (window pixels)
    // with corners of `cornerPixels`; `soft` draws the shadow's blurred shape.
    static void EmitBox(UiDrawList& out, glm::vec2 min, glm::vec2 max, float cornerPixels, glm::vec4 color,
                        bool soft = false);
    // The same box's outline only, `strokePixels` wide inside it (a focus frame).
    static void EmitRing(UiDrawList& out, glm::vec2 min, glm::vec2 max, float cornerPixels, float strokePixels,
                         glm::vec4 color);
};

}  // namespace bb
