/*
 * Plays a short run on two tracks that share running_ and coins_. The routine started by OnStart
 * moves through the game states and waits out the run, while OnFrame moves the runner and counts
 * coins as long as running_ is set. When the time is up the routine clears running_, banks the
 * coins in the preferences and reports the end of the game.
 */
#include "app/DemoRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/PrefsStore.h"
#include "src/flow/GameConst.h"
#include "src/gameplay/GameSettings.h"
#include "src/gameplay/InputManager.h"
#include "src/template/GameStatesManager.h"

namespace bb::app {

using game::GameStates;
using game::GameStatesManager;

void DemoRunner::OnStart() {
    // Gates every 10 units down the lane, at seeded random offsets.
    for (int i = 1; i <= 12; ++i) gates_.push_back({EngineRandom().Range(-6.0f, 6.0f), 10.0f * float(i), false});
    GameStatesManager::ChangeGameState(GameStates::homeScreen);
    StartRoutine(Run());
}

Routine DemoRunner::Run() {
    co_await WaitSeconds{0.5f};
    // The input manager is switched on here, so the half second on the home screen passes before
    // it is asked to steer.
    if (auto* input = EngineWorld().FindSingle<game::InputManager>()) input->SetActive(true);
    running_ = true;
    GameStatesManager::ChangeGameState(GameStates::inGame);
    EngineLog().Info("demo run started");
    co_await WaitSeconds{runSeconds};
    // From here OnFrame returns at once, so the coins banked below are the final count.
    running_ = false;
    // Bank like a won run: coins add to the total, the score keeps the best.
    PrefsStore& prefs = Prefs();
    prefs.SetInt(game::GameConst::PREFS_CURRENT_COINS, prefs.GetInt(game::GameConst::PREFS_CURRENT_COINS, 0) + coins_);
    if (prefs.GetInt(game::GameConst::PREFS_CURRENT_HIGH_XP, 0) < coins_)
        prefs.SetInt(game::GameConst::PREFS_CURRENT_HIGH_XP, coins_);
    EngineLog().Info("demo run won with " + std::to_string(coins_) + " coins");
    GameStatesManager::ChangeGameState(GameStates::gameOver, true);
}

void DemoRunner::OnFrame() {
    if (!running_) return;
    auto* input = EngineWorld().FindSingle<game::InputManager>();
    // Without an input manager the runner goes straight on.
    const float steer = input ? input->DragAxis(game::InputManager::Axis::Horizontal) : 0.0f;
    const float dt = EngineClock().DeltaTime();
    glm::vec3 p = GetTransform().LocalPosition();
    p.z += forwardSpeed * dt;
    // The lane is wider than the gates' offsets of -6 to 6, so each gate can be reached.
    p.x = std::clamp(p.x + steer * steerSpeed * dt, -8.0f, 8.0f);
    GetTransform().SetLocalPosition(p);
    for (Gate& g : gates_) {
        // A gate is settled on the first frame at or past its z, so a long frame cannot step over
        // it. It counts as taken even when missed, which keeps a later swerve from earning it.
        if (g.taken || p.z < g.z) continue;
        g.taken = true;
        // A gate at x 3 pays at 4.5 but not at 5.
        if (std::fabs(p.x - g.x) < 2.0f) ++coins_;
    }
}

void BuildDemoScene() {
    World& world = EngineWorld();
    world.CreateObject("GameStates").AddComponent<game::GameStatesManager>();
    SceneObject& input = world.CreateObject("InputManager");
    input.SetTag("InputManager");
    input.AddComponent<game::InputManager>();
    SceneObject& runner = world.CreateObject("Runner");
    runner.SetTag("Player");
    runner.AddComponent<DemoRunner>();
}

}  // namespace bb::app
