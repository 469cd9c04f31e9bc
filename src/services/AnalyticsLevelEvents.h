#pragma once
#include <string>

#include "engine/core/objects/Component.h"

namespace bb::game {

// Sends a level-progression event to analytics when a run starts (start) and
// when it ends (complete or fail), named "Level_" with the zero-based stored
// level and carrying the screens' current score.
class AnalyticsLevelEvents : public Component {
public:
    void OnInGame();
    void OnGameOver(bool _iswin);

    void OnCreate() override;
    void OnDestroy() override;

    // "Level_" followed by the stored level.
    static std::string ProgressionName();
};

}  // namespace bb::game
