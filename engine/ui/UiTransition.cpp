#include "engine/ui/UiTransition.h"

#include <algorithm>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<UiTransition>("UiTransition")
                            .Field("seconds", &UiTransition::seconds)
                            .Field("delay", &UiTransition::delay)
                            .Field("fromScale", &UiTransition::fromScale)
                            .Field("fromOffset", &UiTransition::fromOffset)
                            .Field("fade", &UiTransition::fade)
                            .Done();

// Eases out past 1 a little and settles at 1.
float BackOut(float t) {
    const float c = 1.4f, u = t - 1.0f;
    return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}
}  // namespace

void UiTransition::OnCreate() {
    (void)registered;
    // Not added here: an object's components must not change while it is being switched on.
    if (fade && !Object().GetComponent<UiGroup>())
        EngineLog().Warning("ui: UiTransition on '" + Object().Name() +
                            "' fades with a UiGroup on its object, which it lacks: it only grows");
}

float UiTransition::Progress() const {
    if (!running_) return 1.0f;
    if (seconds <= 0.0f) return age_ >= delay ? 1.0f : 0.0f;
    return std::clamp((age_ - delay) / seconds, 0.0f, 1.0f);
}

void UiTransition::OnEnable() {
    if (UiRect* r = Object().GetComponent<UiRect>(); r && !placed_) {
        restPosition_ = r->anchoredPosition;
        placed_ = true;
    }
    age_ = 0.0f;
    running_ = true;
    Apply(0.0f);
}

void UiTransition::OnFrame() {
    if (!running_) return;
    // A long frame (a load) must not skip the transition: at most a 30th of a second counts.
    age_ += std::min(EngineClock().UnscaledDeltaTime(), 1.0f / 30.0f);
    const float t = Progress();
    Apply(t);
    if (t >= 1.0f) running_ = false;
}

void UiTransition::OnDisable() {
    running_ = false;
    Apply(1.0f);
}

void UiTransition::Apply(float t) {
    const float e = BackOut(t);
    const float s = fromScale + (1.0f - fromScale) * e;
    GetTransform().SetLocalScale(glm::vec3(s, s, 1.0f));
    if (UiRect* r = Object().GetComponent<UiRect>(); r && placed_)
        r->anchoredPosition = restPosition_ + fromOffset * (1.0f - e);
    if (fade)
        if (UiGroup* g = Object().GetComponent<UiGroup>())
            // Never quite clear, so the screen takes clicks from its second frame on.
            g->SetAlpha(std::clamp(t * 2.5f, t > 0.0f ? 0.02f : 0.0f, 1.0f));
}

}  // namespace bb
