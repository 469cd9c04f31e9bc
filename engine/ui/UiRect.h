#pragma once
#include <glm/vec2.hpp>

#include "engine/core/objects/Component.h"

namespace bb {

// An axis-aligned area in canvas units (y up).
struct UiArea {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 Max() const { return min + size; }
};

// A screen rectangle laid out inside its parent's: the anchors pick a point
// (or a stretch) of the parent as fractions of its size, the pivot is the
// rectangle's own reference point, the anchored position moves the pivot away
// from the anchor point, and the size delta is added to the anchors' span.
// The parent is the nearest ancestor object with a UiRect, or the canvas.
// The object's local scale (x, y) scales the drawn rectangle about its pivot.
class UiRect : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    glm::vec2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(glm::vec2 p) { anchoredPosition = p; }
    glm::vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(glm::vec2 s) { sizeDelta = s; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Anchors spanning the whole parent with no margin.
    void Stretch();

    // This rectangle inside the given parent area, in the parent's units.
    UiArea Layout(const UiArea& parent) const;
    // The area this rectangle lays out in, computed now from its ancestors.
    UiArea ParentArea() const;
    // This rectangle in its parent's units, computed now.
    UiArea Area() const { return Layout(ParentArea()); }
    // Width and height in canvas units.
    glm::vec2 Size() const { return Area().size; }
};

// In the header, so that a layout of many rectangles keeps the area in
// registers instead of returning it through a call.
inline UiArea UiRect::Layout(const UiArea& parent) const {
    const glm::vec2 lo = parent.min + anchorMin * parent.size;
    const glm::vec2 hi = parent.min + anchorMax * parent.size;
    UiArea a;
    a.size = (hi - lo) + sizeDelta;
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    a.min = pivotAt - a.size * pivot;
    return a;
}

}  // namespace bb
