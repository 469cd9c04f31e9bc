/*
 * Reports the start and end of a run to analytics by listening to the game-state notifications.
 * Each event takes its level name from LevelManager and its score from the registered UImanager at
 * the moment it is sent, and nothing is kept here between the two.
 */
#include "src/services/AnalyticsLevelEvents.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/sdk/SdkServices.h"
#include "src/phase/GameStatesManager.h"
#include "src/screens/LevelManager.h"
#include "src/screens/UImanager.h"
#include "src/shared/GameConst.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<AnalyticsLevelEvents>("AnalyticsLevelEvents").Done();
}

void AnalyticsLevelEvents::OnCreate() {
    (void)registered;
    GameStatesManager::onInGame().Subscribe(this, "OnInGame", [this] { OnInGame(); });
    GameStatesManager::onGameOver().Subscribe(this, "OnGameOver", [this](bool won) { OnGameOver(won); });
}

void AnalyticsLevelEvents::OnDestroy() {
    // The names must match those given to Subscribe in OnCreate, since the handlers capture this
    // and must not outlive it.
    GameStatesManager::onInGame().Unsubscribe(this, "OnInGame");
    GameStatesManager::onGameOver().Unsubscribe(this, "OnGameOver");
}

std::string AnalyticsLevelEvents::ProgressionName() {
    // The level is not raised by one as on the screens: stored level 0 is sent as "Level_0" while
    // its label reads "LEVEL: 1".
    return GameConst::ANALYTICS_LEVEL_PREFIX + std::to_string(LevelManager::GetCurrentLevel());
}

void AnalyticsLevelEvents::OnInGame() {
    // Without a registered UImanager the score is sent as 0 and an error is logged.
    sdk::Sdks().Analytics().ProgressionEvent(sdk::ProgressionStatus::Start, ProgressionName(),
                                             UImanager::GetCurrentScore());
}

void AnalyticsLevelEvents::OnGameOver(bool _iswin) {
    sdk::Sdks().Analytics().ProgressionEvent(_iswin ? sdk::ProgressionStatus::Complete : sdk::ProgressionStatus::Fail,
                                             ProgressionName(), UImanager::GetCurrentScore());
}

}  // namespace bb::game
