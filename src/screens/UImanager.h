#pragma once
#include <cstdint>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "src/screens/WinData.h"

namespace bb {
class SceneObject;
class TextLabel;
}  // namespace bb

namespace bb::game {

class WinScreen;
class LoseScreen;

// Switches the home, in-game and game-over screens on the game-state
// notifications and collects what the run end hands over for the win screen.
class UImanager : public Component {
public:
    Handle<SceneObject> homeScreen;
    Handle<SceneObject> inGameScreen;
    Handle<SceneObject> gameOverScreen;
    Handle<WinScreen> winScreen;
    Handle<LoseScreen> loseScreen;
    Handle<TextLabel> levelText_HomeSCreen;

    int32_t score = 0;
    int32_t coins = 0;
    WinData::CoinSum coinSum;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // The registered screen switcher, or null.
    static UImanager* instance();
    // Class-level: add to the registered switcher's totals (an error without one).
    static void IncreaseScore(int32_t _score);
    static void IncreaseCoins(int32_t _coins);
    // Class-level: the run's coins times the landed block's value, for the win screen's sum.
    static void SetCoinSum(int32_t earned, float value, int32_t banked);
    static int32_t GetCurrentScore();

    void OnInGame();
    void OnGameOver(bool _iswin);

    // "LEVEL: " and the played level + 1 (LevelManager::GetCurrentLevel), as every level label reads.
    static std::string LevelLabel();
};

}  // namespace bb::game
