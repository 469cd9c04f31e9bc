#include "src/sound/SoundToggle.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/ui/TextLabel.h"
#include "src/sound/SoundManager.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<SoundToggle>("SoundToggle")
                            .Field("label", &SoundToggle::label)
                            .Op("Toggle", &SoundToggle::Toggle)
                            .Done();
}

void SoundToggle::OnEnable() {
    (void)registered;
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
    if (TextLabel* l = label.Get()) l->SetText(SoundManager::IsSoundOn() ? "SOUND: ON" : "SOUND: OFF");
}

}  // namespace bb::game
