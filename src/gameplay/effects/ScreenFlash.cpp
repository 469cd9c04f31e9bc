/*
 * Fades a colour out over an image. A FlashCue passes its colour to each active ScreenFlash in the
 * world, which keeps the colour and the time left and rewrites the image every frame until that
 * time is used up.
 */
#include "src/gameplay/effects/ScreenFlash.h"

#include "engine/core/objects/FindRef.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/ui/UiImage.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<ScreenFlash>("ScreenFlash").Field("seconds", &ScreenFlash::seconds).Done();
const bool cueRegistered = TypeBuilder<FlashCue>("FlashCue")
                               .Field("color", &FlashCue::color, FieldHint::Color)
                               .Op("Flash", &FlashCue::Flash)
                               .Done();
}  // namespace

void ScreenFlash::OnCreate() {
    (void)registered;
    image_ = Handle<UiImage>(Object().GetComponent<UiImage>());
    if (UiImage* img = image_.Get()) {
        img->color.a = 0.0f;
        img->raycastTarget = false;  // never in the way of a tap
    }
}

// Falls in a straight line with the time left: an alpha of 0.6 with 0.11 of 0.22 s left gives 0.3.
// Testing seconds avoids a division by zero.
float ScreenFlash::Alpha() const { return left_ > 0 && seconds > 0 ? color_.a * (left_ / seconds) : 0.0f; }

void ScreenFlash::Flash(const glm::vec4& color) {
    color_ = color;
    left_ = seconds;
    if (UiImage* img = image_.Get()) img->color = glm::vec4(glm::vec3(color_), Alpha());
}

void ScreenFlash::OnFrame() {
    if (left_ <= 0) return;
    // The frame that uses up the time still writes the image, now with alpha 0, so no tint stays
    // behind.
    left_ -= EngineClock().UnscaledDeltaTime();
    if (UiImage* img = image_.Get()) img->color = glm::vec4(glm::vec3(color_), Alpha());
}

void FlashCue::Flash() {
    (void)cueRegistered;
    // The screen's flash lives in the game scene, beside the screens.
    for (ScreenFlash* f : EngineWorld().FindAll<ScreenFlash>())
        if (f->ActiveAndEnabled()) f->Flash(color);
}

}  // namespace bb::game
