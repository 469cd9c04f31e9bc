/*
 * Supplies the parent area that a rectangle's layout starts from, and the preset that fills it.
 * Size() asks for the parent area in turn, so a lookup climbs the ancestors until it meets a
 * canvas or runs out of them.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/ui/Canvas.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<UiRect>("UiRect")
                            .Field("anchorMin", &UiRect::anchorMin)
                            .Field("anchorMax", &UiRect::anchorMax)
                            .Field("pivot", &UiRect::pivot)
                            .Field("anchoredPosition", &UiRect::anchoredPosition)
                            .Field("sizeDelta", &UiRect::sizeDelta)
                            .Done();
}

void UiRect::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    anchoredPosition = glm::vec2(0.0f);
}

UiArea UiRect::ParentArea() const {
    for (const SceneObject* o = Object().Parent(); o; o = o->Parent()) {
        // Tested before the rectangle, so an object with both counts as a canvas. Areas start at
        // zero, which makes a child's layout relative to its parent's lower left corner.
        if (const Canvas* c = o->GetComponent<Canvas>()) return {glm::vec2(0.0f), c->Size()};
        if (const UiRect* r = o->GetComponent<UiRect>()) return {glm::vec2(0.0f), r->Size()};
    }
    // A rectangle outside any canvas lays out on the window itself.
    return {glm::vec2(0.0f), ScreenSize()};
}

}  // namespace bb
