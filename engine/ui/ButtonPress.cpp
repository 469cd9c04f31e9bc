#include "engine/ui/ButtonPress.h"

#include <algorithm>
#include <cmath>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/ui/UiButton.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<ButtonPress>("ButtonPress")
                            .Field("pressedScale", &ButtonPress::pressedScale)
                            .Field("breathe", &ButtonPress::breathe)
                            .Done();
}  // namespace

void ButtonPress::OnCreate() {
    (void)registered;
    if (UiButton* b = Object().GetComponent<UiButton>())
        b->onClick.AddListener(this, "ButtonPress", [h = Handle<ButtonPress>(this)] {
            // A click without a held press still shows: the button dips and comes back.
            if (ButtonPress* p = h.Get(); p && p->scale_ > p->pressedScale + 0.05f) p->velocity_ -= 4.5f;
        });
}

void ButtonPress::OnDestroy() {
    if (UiButton* b = Object().GetComponent<UiButton>()) b->onClick.RemoveListener(this, "ButtonPress");
}

void ButtonPress::OnEnable() {
    scale_ = 1.0f;
    velocity_ = 0.0f;
    clock_ = 0.0f;
    GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void ButtonPress::OnFrame() {
    const float dt = std::min(EngineClock().UnscaledDeltaTime(), 1.0f / 30.0f);
    clock_ += dt;
    const UiButton* b = Object().GetComponent<UiButton>();
    const bool held = b && b->Held();
    float target = held ? pressedScale : 1.0f;
    if (breathe && !held) target += 0.035f * std::sin(clock_ * 4.0f);
    // At rest at its size, it leaves its object alone (a button on screen all the run costs nothing).
    if (target == 1.0f && scale_ == 1.0f && velocity_ == 0.0f) return;
    // A stiff spring, a little under-damped: quick to sink, a small bounce back.
    velocity_ += ((target - scale_) * 900.0f - velocity_ * 28.0f) * dt;
    scale_ += velocity_ * dt;
    if (target == 1.0f && std::abs(scale_ - 1.0f) < 1e-4f && std::abs(velocity_) < 1e-3f) {
        scale_ = 1.0f;
        velocity_ = 0.0f;
    }
    GetTransform().SetLocalScale(glm::vec3(scale_, scale_, 1.0f));
}

}  // namespace bb
