#include "src/gameplay/effects/TextPop.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextLabel.h"

namespace bb::game {

namespace {
const bool registered =
    TypeBuilder<TextPop>("TextPop").Field("punch", &TextPop::punch).Field("duration", &TextPop::duration).Done();
}

void TextPop::OnStart() {
    (void)registered;
    if (const auto* label = Object().GetComponent<TextLabel>()) seen_ = label->Text();
}

void TextPop::OnAfterFrame() {
    const auto* label = Object().GetComponent<TextLabel>();
    if (!label || label->Text() == seen_) return;
    seen_ = label->Text();
    // A pop still running would end on a stretched start; it starts again from rest.
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    Tweens::PunchScale(Object(), punch, duration, 4, 0.5f);
}

}  // namespace bb::game
