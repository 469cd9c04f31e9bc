#pragma once
#include <string>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb {
class TextLabel;
class UiImage;
}  // namespace bb

namespace bb::game {

// The home screen's sound button: Toggle switches the stored sound setting
// (through the SoundManager's rules, with or without a manager) and the
// label reads "SOUND: ON" or "SOUND: OFF" (and its icon shows the speaker
// on or crossed out) whenever the button is shown.
class SoundToggle : public Component {
public:
    Handle<TextLabel> label;  // optional
    // Optional: a picture that shows the setting, `onPicture` or `offPicture` (content paths).
    Handle<UiImage> icon;
    std::string onPicture;
    std::string offPicture;

    void Toggle();
    void OnEnable() override;

private:
    void ShowSetting();
};

}  // namespace bb::game
