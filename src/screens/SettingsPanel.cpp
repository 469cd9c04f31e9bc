/*
 * Shows the player's settings as text rows and changes one of them per button press. A step reads
 * the stored settings through PlayerSettings::Read, writes the changed value to the preference
 * store and then calls Show, which reads the store again and rewrites the rows. The panel keeps no
 * copy of a value, so the labels follow what was really stored. Opening and closing touch nothing
 * but the sheet's active flag and, on opening, the labels.
 */
#include "src/screens/SettingsPanel.h"

#include <string>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/TextLabel.h"
#include "src/shared/PlayerSettings.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<SettingsPanel>("SettingsPanel")
                            .Field("sheet", &SettingsPanel::sheet)
                            .Field("music", &SettingsPanel::music)
                            .Field("effects", &SettingsPanel::effects)
                            .Field("vibration", &SettingsPanel::vibration)
                            .Field("shake", &SettingsPanel::shake)
                            .Field("fullScreen", &SettingsPanel::fullScreen)
                            .Field("frameCap", &SettingsPanel::frameCap)
                            .Field("colourSafe", &SettingsPanel::colourSafe)
                            .Op("Open", &SettingsPanel::Open)
                            .Op("Close", &SettingsPanel::Close)
                            .Op("StepMusic", &SettingsPanel::StepMusic)
                            .Op("StepEffects", &SettingsPanel::StepEffects)
                            .Op("ToggleVibration", &SettingsPanel::ToggleVibration)
                            .Op("ToggleShake", &SettingsPanel::ToggleShake)
                            .Op("ToggleFullScreen", &SettingsPanel::ToggleFullScreen)
                            .Op("StepFrameCap", &SettingsPanel::StepFrameCap)
                            .Op("ToggleColourSafe", &SettingsPanel::ToggleColourSafe)
                            .Done();

// A row whose label is not set is skipped, so a panel may be authored with some of the rows left
// out.
void Label(const Handle<TextLabel>& label, const std::string& text) {
    if (TextLabel* l = label.Get()) l->SetText(text);
}
std::string OnOff(bool on) { return on ? "ON" : "OFF"; }
}  // namespace

void SettingsPanel::OnCreate() {
    (void)registered;
    if (SceneObject* s = sheet.Get()) s->SetActive(false);
}

// Reads the sheet's own active flag instead of keeping a second one here; without a sheet the
// answer is false.
bool SettingsPanel::IsOpen() const {
    const SceneObject* s = sheet.Get();
    return s && s->ActiveSelf();
}

void SettingsPanel::Open() {
    if (SceneObject* s = sheet.Get()) s->SetActive(true);
    // The rows are filled at each opening, since the store may have changed while the sheet was
    // hidden.
    Show();
}

void SettingsPanel::Close() {
    if (SceneObject* s = sheet.Get()) s->SetActive(false);
}

void SettingsPanel::StepMusic() {
    const PlayerSettings now = PlayerSettings::Read(Prefs());
    // Next works from the stored volume and the kVolumes list, which the effects row shares, so
    // both rows step through the same values.
    Prefs().SetInt(PlayerSettings::kMusicVolume, PlayerSettings::Next(PlayerSettings::kVolumes, now.musicVolume));
    Show();
}

void SettingsPanel::StepEffects() {
    const PlayerSettings now = PlayerSettings::Read(Prefs());
    Prefs().SetInt(PlayerSettings::kEffectsVolume, PlayerSettings::Next(PlayerSettings::kVolumes, now.effectsVolume));
    Show();
}

void SettingsPanel::ToggleVibration() {
    // Flags are stored as the integers 0 and 1: a setting that reads as on is written as 0, one
    // that reads as off as 1.
    Prefs().SetInt(PlayerSettings::kVibration, PlayerSettings::Read(Prefs()).vibration ? 0 : 1);
    Show();
}

void SettingsPanel::ToggleShake() {
    Prefs().SetInt(PlayerSettings::kCameraShake, PlayerSettings::Read(Prefs()).cameraShake ? 0 : 1);
    Show();
}

void SettingsPanel::ToggleFullScreen() {
    Prefs().SetInt(PlayerSettings::kFullScreen, PlayerSettings::Read(Prefs()).fullScreen ? 0 : 1);
    Show();
}

void SettingsPanel::StepFrameCap() {
    const PlayerSettings now = PlayerSettings::Read(Prefs());
    // The cap steps through its own list, kFrameCaps, again starting from the stored value.
    Prefs().SetInt(PlayerSettings::kFrameCap, PlayerSettings::Next(PlayerSettings::kFrameCaps, now.frameCap));
    Show();
}

void SettingsPanel::ToggleColourSafe() {
    Prefs().SetInt(PlayerSettings::kColourSafe, PlayerSettings::Read(Prefs()).colourSafe ? 0 : 1);
    Show();
}

void SettingsPanel::Show() {
    // One read serves the seven rows, so they show the same state of the store.
    const PlayerSettings s = PlayerSettings::Read(Prefs());
    Label(music, "MUSIC: " + std::to_string(s.musicVolume) + "%");
    Label(effects, "EFFECTS: " + std::to_string(s.effectsVolume) + "%");
    Label(vibration, "VIBRATION: " + OnOff(s.vibration));
    Label(shake, "CAMERA SHAKE: " + OnOff(s.cameraShake));
    Label(fullScreen, "FULL SCREEN: " + OnOff(s.fullScreen));
    // A cap of zero or less means no limit and reads "FRAME CAP: NONE"; a stored 60 reads "FRAME
    // CAP: 60".
    Label(frameCap, "FRAME CAP: " + (s.frameCap > 0 ? std::to_string(s.frameCap) : std::string("NONE")));
    Label(colourSafe, "COLOUR-SAFE: " + OnOff(s.colourSafe));
}

}  // namespace bb::game
