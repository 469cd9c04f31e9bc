#pragma once

namespace bb::game {

struct GameSettings;

// Where the gameplay components get their tuning record when they are
// created: the one shared asset "GameSOs/Game Settings" of the content
// folder. There is no per-level record: a level that needs other tuning comes
// with a content folder of its own.
struct SettingsSource {
    SettingsSource() = delete;
    // The record a component should keep (null when the asset is missing).
    static const GameSettings* Load();
};

}  // namespace bb::game
