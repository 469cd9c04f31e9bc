#include "src/flow/LevelStarter.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "src/gameplay/effects/EffectLink.h"
#include "src/gameplay/finale/GameplayLinks.h"
#include "src/gameplay/player/PointsManager.h"
#include "src/template/GameStatesManager.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<LevelStarter>("LevelStarter").Done();
constexpr const char* kScreenFxTag = "ScreenFX";
}  // namespace

void LevelStarter::OnStart() {
    (void)registered;
    GameStatesManager::ChangeGameState(GameStates::homeScreen);
}

void LevelStarter::OnFrame() { AssignLocalVariables(); }

void LevelStarter::AssignLocalVariables() {
    if (pointsManager.Missing()) pointsManager = EngineWorld().FindSingle<PointsManager>();
    if (screenCoinsFX.Missing())
        if (SceneObject* fx = EngineWorld().FindWithTag(kScreenFxTag)) screenCoinsFX = EffectLink::FindOn(*fx);
}

void LevelStarter::EndGame(float delay, bool win) { StartRoutine(WaitThenEnd(delay, win)); }

Routine LevelStarter::WaitThenEnd(float t, bool win) {
    co_await WaitSeconds{t};
    if (win) {
        // A won run is banked before the announcement, so the win screen
        // already reads the new high score.
        AssignLocalVariables();
        EffectLink::Fire(screenCoinsFX, "coins");
        if (PointsManager* pm = pointsManager.Get()) {
            // Only the run's growth is added: the counter began at the stored total.
            PointsManager::RegisterNewCoins(pm->coinsEarned());
            PointsManager::RegisterNewHighscore(pm->currentScore());
            GameplayLinks& links = GameplayLinks::Get();
            if (links.increaseScore) links.increaseScore(pm->currentScore());
            if (links.increaseCoins) links.increaseCoins(pm->currentCoins());
        } else {
            EngineLog().Error("LevelStarter: no PointsManager in the play scenes; the won run is not banked");
        }
    }
    GameStatesManager::ChangeGameState(GameStates::gameOver, win);
}

}  // namespace bb::game
