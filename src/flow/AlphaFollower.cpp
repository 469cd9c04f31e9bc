/*
 * Copies an image's alpha to the UiGroup beside it, at start and after each frame.
 */
#include "src/flow/AlphaFollower.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<AlphaFollower>("AlphaFollower").Field("source", &AlphaFollower::source).Done();
}

void AlphaFollower::OnStart() {
    (void)registered;
    OnAfterFrame();
}

void AlphaFollower::OnAfterFrame() {
    UiImage* image = source.Get();
    UiGroup* group = Object().GetComponent<UiGroup>();
    // With either one absent, the group keeps the alpha it last had.
    if (image && group) group->SetAlpha(image->Color().a);
}

}  // namespace bb::game
