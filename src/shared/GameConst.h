#pragma once

namespace bb::game {

// The shared text constants: preference keys and label prefixes. Never an object.
struct GameConst {
    GameConst() = delete;
    static constexpr const char* SCORE_PREFIX = "SCORE: ";
    static constexpr const char* LEVEL_PREFIX = "LEVEL: ";
    static constexpr const char* ANALYTICS_LEVEL_PREFIX = "Level_";
    static constexpr const char* PREFS_CURRENT_LEVEL = "CurrentLevel";
    static constexpr const char* PREFS_CURRENT_COINS = "CurrentCOINS";
    static constexpr const char* PREFS_CURRENT_HIGH_XP = "CurrentHIGHXP";
};

}  // namespace bb::game
