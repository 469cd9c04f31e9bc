#include "src/flow/LevelStarter.h"

#include <cmath>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"

#include "engine/core/runtime/Trace.h"
#include "src/gameplay/effects/EffectLink.h"
#include "src/gameplay/player/PointsManager.h"
#include "src/phase/GameStatesManager.h"
#include "src/screens/UImanager.h"
#include "src/shared/GameSettings.h"
#include "src/shared/SettingsSource.h"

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
            const int32_t earned = pm->coinsEarned();
            int32_t banked = earned;
            const GameSettings* s = SettingsSource::Load();
            if (s && s->landingMultipliesCoins && pm->landedValue() > 0) {
                // The block landed on multiplies what the run earned.
                banked = PointsManager::MultipliedCoins(earned, pm->landedValue());
                if (EngineTrace().Enabled())
                    EngineTrace().Write("finale", {{"op", "Coins"},
                                                   {"earned", earned},
                                                   {"value", std::round(double(pm->landedValue()) * 10.0) / 10.0},
                                                   {"banked", banked}});
                UImanager::SetCoinSum(earned, pm->landedValue(), banked);
            }
            PointsManager::RegisterNewCoins(banked);
            PointsManager::RegisterNewHighscore(pm->currentScore());
            UImanager::IncreaseScore(pm->currentScore());
            // The counter as the run left it, with the landing's share on top.
            UImanager::IncreaseCoins(int32_t(uint32_t(pm->currentCoins()) + uint32_t(banked - earned)));
        } else {
            EngineLog().Error("LevelStarter: no PointsManager in the play scenes; the won run is not banked");
        }
    }
    GameStatesManager::ChangeGameState(GameStates::gameOver, win);
}

}  // namespace bb::game
