#pragma once

namespace bb::game {

struct GameSettings;

// Where the gameplay components get their tuning record when they are
// created: the shared asset "GameSOs/Game Settings", unless a tool or a test
// has put its own record in place for the current engine context.
struct SettingsSource {
    SettingsSource() = delete;
    // The record a component should keep (null when the asset is missing).
    static const GameSettings* Load();
    // Makes Load return this record (null restores the asset) until the context is reset.
    static void Override(const GameSettings* settings);
};

}  // namespace bb::game
