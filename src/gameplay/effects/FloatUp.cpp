#include "src/gameplay/effects/FloatUp.h"

#include <algorithm>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Clock.h"
#include "engine/ui/WorldText.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<FloatUp>("FloatUp")
                            .Field("rise", &FloatUp::rise)
                            .Field("duration", &FloatUp::duration)
                            .Field("followTag", &FloatUp::followTag)
                            .Done();

// The pop-in: from 60 % to 115 % in the first 0.1 s, settling at full size by 0.2 s.
float PopScale(float age) {
    if (age < 0.1f) return 0.6f + 5.5f * age;
    if (age < 0.2f) return 1.15f - 1.5f * (age - 0.1f);
    return 1.0f;
}
}  // namespace

void FloatUp::OnEnable() {
    (void)registered;
    age_ = 0;
    size_ = 1;
    anchor_ = EngineWorld().FindWithTag(followTag);
    const glm::vec3 at = GetTransform().Position();
    offset_ = anchor_ ? at - anchor_->GetTransform().Position() : at;
    startY_ = offset_.y;
    if (const auto* text = Object().GetComponent<WorldText>()) baseAlpha_ = text->color.a;
    GetTransform().SetLocalScale(glm::vec3(PopScale(0)));
}

void FloatUp::Renew(float size) {
    // It keeps the height it has risen to, up to half its whole rise, and rises on from there:
    // a long run of knocks bumps it in place instead of carrying it up the screen.
    offset_.y = std::min(offset_.y + rise * age_, startY_ + 0.5f * rise * duration);
    age_ = 0;
    size_ = size;
    if (auto* text = Object().GetComponent<WorldText>()) text->color.a = baseAlpha_;
    GetTransform().SetLocalScale(glm::vec3(size_ * PopScale(0)));
}

void FloatUp::OnFrame() {
    age_ += EngineClock().DeltaTime();
    if (age_ >= duration) {
        if (auto* text = Object().GetComponent<WorldText>()) text->color.a = baseAlpha_;
        Object().SetActive(false);
        return;
    }
    const glm::vec3 base = anchor_ ? anchor_->GetTransform().Position() + offset_ : offset_;
    GetTransform().SetPosition(base + glm::vec3(0, rise * age_, 0));
    GetTransform().SetLocalScale(glm::vec3(size_ * PopScale(age_)));
    // Full for the first half, then fading out.
    const float fade = std::clamp(2.0f - 2.0f * age_ / duration, 0.0f, 1.0f);
    if (auto* text = Object().GetComponent<WorldText>()) text->color.a = baseAlpha_ * fade;
}

}  // namespace bb::game
