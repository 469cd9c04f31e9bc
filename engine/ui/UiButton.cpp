/*
 * Runs a button's click and stamps the frame in which it was enabled. Click does not look at
 * interactable or ShownThisFrame, so a caller that cares must test them first.
 */
#include "engine/ui/UiButton.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Trace.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<UiButton>("UiButton")
                            .Field("interactable", &UiButton::interactable)
                            .Field("onClick", &UiButton::clickCalls)
                            .Op("Click", &UiButton::Click)
                            .Done();
}

void UiButton::OnEnable() { shownFrame_ = EngineClock().FrameCount(); }

// The stamp starts at the largest 64-bit value, so a button never enabled does not count as shown.
bool UiButton::ShownThisFrame() const { return shownFrame_ == EngineClock().FrameCount(); }

void UiButton::Click() {
    EngineTrace().Write("ui", {{"op", "pressed"}, {"object", Object().Name()}});
    clickCalls.Invoke();
    onClick.Invoke();
}

}  // namespace bb
