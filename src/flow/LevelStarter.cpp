#include "src/flow/LevelStarter.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "src/gameplay/effects/EffectLink.h"
#include "src/gameplay/player/PointsManager.h"
#include "src/phase/GameStatesManager.h"
#include "src/screens/UImanager.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<LevelStarter>("LevelStarter").Done();

// The result of the run in play, once something has decided it.
struct RunDecision {
    bool decided = false;
    bool win = false;
};
RunDecision& Decision() { return Ctx().Statics<RunDecision>(); }
}  // namespace

void LevelStarter::OnStart() {
    (void)registered;
    Decision() = {};  // a new level: a new run
    GameStatesManager::ChangeGameState(GameStates::homeScreen);
}

void LevelStarter::Decide(bool win) {
    RunDecision& d = Decision();
    if (d.decided) return;
    d.decided = true;
    d.win = win;
}

bool LevelStarter::RunDecided() { return Decision().decided; }

void LevelStarter::OnFrame() { AssignLocalVariables(); }

void LevelStarter::AssignLocalVariables() {
    pointsManager.Get();
    if (screenCoinsFX.Missing())
        if (SceneObject* fx = screenFX.Get()) screenCoinsFX = EffectLink::FindOn(*fx);
}

void LevelStarter::EndGame(float delay, bool win) {
    // Two ends would bank a won run twice and announce the game over twice
    // (a landing after a failed finale, a death during the landing delay).
    if (ending_) {
        EngineLog().Info(std::string("LevelStarter: the run is already ending; a second end (") +
                         (win ? "won" : "lost") + ") is ignored");
        return;
    }
    if (const RunDecision& d = Decision(); d.decided && d.win != win) {
        EngineLog().Info(std::string("LevelStarter: the run was already ") + (d.win ? "won" : "lost") + "; an end as " +
                         (win ? "won" : "lost") + " is ignored");
        return;
    }
    Decide(win);
    ending_ = true;
    StartRoutine(WaitThenEnd(delay, win));
}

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
            UImanager::IncreaseScore(pm->currentScore());
            UImanager::IncreaseCoins(pm->currentCoins());
        } else {
            EngineLog().Error("LevelStarter: no PointsManager in the play scenes; the won run is not banked");
        }
    }
    GameStatesManager::ChangeGameState(GameStates::gameOver, win);
}

}  // namespace bb::game
