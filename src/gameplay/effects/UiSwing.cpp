/*
 * Registers the swing's fields and, at start, moves the rectangle to one end of its sweep and
 * leaves the rest to an endless tween.
 */
#include "src/gameplay/effects/UiSwing.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiRect.h"

namespace bb::game {

namespace {
const bool registered =
    TypeBuilder<UiSwing>("UiSwing").Field("distance", &UiSwing::distance).Field("time", &UiSwing::time).Done();
}

void UiSwing::OnStart() {
    (void)registered;
    UiRect* rect = Object().GetComponent<UiRect>();
    if (!rect || time <= 0) return;
    // From the left end to the right end and back, without end.
    const glm::vec2 at = rect->AnchoredPosition();
    // With x at 0 and distance 120, each sweep runs from -120 to 120.
    rect->SetAnchoredPosition({at.x - distance, at.y});
    Tweens::MoveAnchoredX(*rect, at.x + distance, time).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

}  // namespace bb::game
