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
#include "src/gameplay/run/RunState.h"
#include "src/phase/GameStatesManager.h"
#include "src/shared/GameSettings.h"
#include "src/shared/SettingsSource.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<LevelStarter>("LevelStarter").Done();

struct LevelStarterStatics {
    Event<const LevelStarter::WonRun&> wonRunBanked;
};
Event<const LevelStarter::WonRun&>& WonRunBanked() { return Ctx().Statics<LevelStarterStatics>().wonRunBanked; }
}  // namespace

Sink<const LevelStarter::WonRun&> LevelStarter::onWonRunBanked() {
    return Sink<const LevelStarter::WonRun&>(WonRunBanked());
}

void LevelStarter::OnEnable() {
    RunState::Get().onEndAsked().Subscribe(this, "EndGame", [this](float delay, bool win) { EndGame(delay, win); });
}

void LevelStarter::OnDisable() { RunState::Get().onEndAsked().Unsubscribe(this, "EndGame"); }

void LevelStarter::OnStart() {
    (void)registered;
    RunState::Get().decision = {};  // a new level: a new run
    GameStatesManager::ChangeGameState(GameStates::homeScreen);
}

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
    if (const RunDecision& d = RunState::Get().decision; d.decided && d.win != win) {
        EngineLog().Info(std::string("LevelStarter: the run was already ") + (d.win ? "won" : "lost") + "; an end as " +
                         (win ? "won" : "lost") + " is ignored");
        return;
    }
    RunState::Get().Decide(win);
    ending_ = true;
    StartRoutine(WaitThenEnd(delay, win));
}

Routine LevelStarter::WaitThenEnd(float t, bool win) {
    co_await WaitSeconds{t};
    if (win) {
        // A won run is banked before the announcement, so the win screen
        // already reads the new high score.
        AssignLocalVariables();
        screenCoinsFX.Fire("coins");
        if (PointsManager* pm = pointsManager.Get()) {
            // Only the run's growth is added: the counter began at the stored total.
            const int32_t earned = pm->coinsEarned();
            int32_t banked = earned;
            WonRun won;
            const GameSettings* s = SettingsSource::Load();
            if (s && s->landingMultipliesCoins && pm->landedValue() > 0) {
                // The block landed on multiplies what the run earned.
                banked = PointsManager::MultipliedCoins(earned, pm->landedValue());
                if (EngineTrace().Enabled())
                    EngineTrace().Write("finale", {{"op", "Coins"},
                                                   {"earned", earned},
                                                   {"value", std::round(double(pm->landedValue()) * 10.0) / 10.0},
                                                   {"banked", banked}});
                won.multiplied = true;
                won.earned = earned;
                won.value = pm->landedValue();
                won.banked = banked;
            }
            PointsManager::RegisterNewCoins(banked);
            PointsManager::RegisterNewHighscore(pm->currentScore());
            won.score = pm->currentScore();
            // The win screen says what the run earned (with the landing's share); the corner counter shows the total.
            won.coins = banked;
            if (WonRunBanked().Empty())
                EngineLog().Error("LevelStarter: no screen takes the won run's score and coins");
            WonRunBanked().Notify(won);
        } else {
            EngineLog().Error("LevelStarter: no PointsManager in the play scenes; the won run is not banked");
        }
    }
    GameStatesManager::ChangeGameState(GameStates::gameOver, win);
}

}  // namespace bb::game
