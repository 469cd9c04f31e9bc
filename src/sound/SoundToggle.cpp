/*
 * Flips the stored sound setting and then redraws the button from the store, so the label and icon
 * show what was saved. No state is held here.
 */
#include "src/sound/SoundToggle.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "src/sound/SoundManager.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<SoundToggle>("SoundToggle")
                            .Field("label", &SoundToggle::label)
                            .Field("icon", &SoundToggle::icon)
                            .Field("onPicture", &SoundToggle::onPicture, FieldHint::Asset)
                            .Field("offPicture", &SoundToggle::offPicture, FieldHint::Asset)
                            .Op("Toggle", &SoundToggle::Toggle)
                            .Done();
}

void SoundToggle::OnEnable() {
    (void)registered;
    // The setting may have changed elsewhere while the button was hidden, so it is read afresh
    // each time.
    ShowSetting();
}

void SoundToggle::Toggle() {
    if (SoundManager* manager = SoundManager::Instance())
        manager->ToggleSound();
    else
        SoundManager::SetSoundOn(!SoundManager::IsSoundOn());
    ShowSetting();
}

void SoundToggle::ShowSetting() {
    const bool on = SoundManager::IsSoundOn();
    if (TextLabel* l = label.Get()) l->SetText(on ? "SOUND: ON" : "SOUND: OFF");
    if (UiImage* i = icon.Get()) {
        const std::string& picture = on ? onPicture : offPicture;
        // An empty path leaves the icon's present picture in place.
        if (!picture.empty()) i->sprite = SpriteSet::Load(picture);
    }
}

}  // namespace bb::game
