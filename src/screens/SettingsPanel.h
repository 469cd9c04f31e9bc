#pragma once
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb {
class TextLabel;
}

namespace bb::game {

// The settings panel, reachable from the home screen and the pause menu: each
// row is a button that steps its setting (music and effects volume, vibration,
// camera shake, full screen, frame cap, colour-safe palette) and writes it to
// the preference store at once, where the mixer, the effects and the window
// read it. The component sits on the panel's root; `sheet` is what Open shows.
class SettingsPanel : public Component {
public:
    Handle<SceneObject> sheet;
    Handle<TextLabel> music, effects, vibration, shake, fullScreen, frameCap, colourSafe;

    void OnCreate() override;

    void Open();
    void Close();
    bool IsOpen() const;
    void StepMusic();
    void StepEffects();
    void ToggleVibration();
    void ToggleShake();
    void ToggleFullScreen();
    void StepFrameCap();
    void ToggleColourSafe();

private:
    void Show();
};

}  // namespace bb::game
