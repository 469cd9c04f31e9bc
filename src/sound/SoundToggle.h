#pragma once
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb {
class TextLabel;
}

namespace bb::game {

// The home screen's sound button: Toggle switches the stored sound setting
// (through the SoundManager's rules, with or without a manager) and the
// label reads "SOUND: ON" or "SOUND: OFF" whenever the button is shown.
class SoundToggle : public Component {
public:
    Handle<TextLabel> label;  // optional

    void Toggle();
    void OnEnable() override;

private:
    void ShowSetting();
};

}  // namespace bb::game
