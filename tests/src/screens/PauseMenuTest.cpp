#include <gtest/gtest.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/LogCapture.h"
#include "engine/input/ScriptedInput.h"
#include "src/flow/LevelStarter.h"
#include "src/gameplay/run/RunState.h"
#include "src/phase/GameStatesManager.h"
#include "src/screens/PauseMenu.h"

namespace bb::game {
namespace {

using Ev = ScriptedInput::Event;

// A pause menu over a run, with its panel, and Escape pressed at the given frames.
class Pausing : public ::testing::Test {
protected:
    void Make(std::vector<uint64_t> escapes = {}) {
        std::vector<Ev> events;
        for (uint64_t f : escapes) {
            Ev down;
            down.frame = f;
            down.type = Ev::Type::Key;
            down.key = Key::Escape;
            down.down = true;
            Ev up = down;
            up.frame = f + 1;
            up.down = false;
            events.push_back(down);
            events.push_back(up);
        }
        Ctx().Install(SystemSlot::Input, std::make_unique<ScriptedInput>(events));
        Ctx().world.CreateObject("states").AddComponent<GameStatesManager>();
        panel = &Ctx().world.CreateObject("panel");
        SceneObject& button = Ctx().world.CreateObject("pause");
        Ctx().world.BeginBuild();
        menu = &button.AddComponent<PauseMenu>();
        menu->panel = panel;
        Ctx().world.EndBuild({&button});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) RunFrame(Ctx(), 1.0 / 60.0);
    }
    SceneObject* panel = nullptr;
    PauseMenu* menu = nullptr;
};

TEST_F(Pausing, TimeStandsStillWhilePausedAndRunsOnAfterResume) {
    Make();
    EXPECT_FALSE(panel->ActiveSelf());
    menu->Pause();  // not in a run yet: nothing to pause
    EXPECT_FALSE(menu->Paused());
    GameStatesManager::ChangeGameState(GameStates::inGame);
    Frames(2);
    menu->Pause();
    const double at = Ctx().clock.Time();
    Frames(30);
    EXPECT_EQ(Ctx().clock.Time(), at);
    EXPECT_TRUE(panel->ActiveSelf());
    menu->Resume();
    Frames(30);
    EXPECT_NEAR(Ctx().clock.Time() - at, 0.5, 1e-4);
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(Pausing, EscapeTogglesAndAHiddenScreenNeverLeavesTheGameFrozen) {
    Make({10, 20});
    GameStatesManager::ChangeGameState(GameStates::inGame);
    Frames(12);
    EXPECT_TRUE(menu->Paused());
    Frames(10);
    EXPECT_FALSE(menu->Paused());
    menu->Pause();
    menu->Object().SetActive(false);  // the run ended and the screens switched
    EXPECT_EQ(Ctx().clock.TimeScale(), 1.0f);
    EXPECT_FALSE(panel->ActiveSelf());
}

// Once the landing or a death has decided the run, it is banked before
// anything else: the menu neither opens nor restarts, until the next run.
TEST_F(Pausing, ADecidedRunCannotBePausedOrRestarted) {
    Make({5});
    GameStatesManager::ChangeGameState(GameStates::inGame);
    Frames(2);
    RunState::Get().Decide(true);
    menu->Pause();
    EXPECT_FALSE(menu->Paused());
    Frames(10);  // Escape at frame 5
    EXPECT_FALSE(menu->Paused());
    EXPECT_FALSE(panel->ActiveSelf());
    LogCapture log;
    menu->Restart();
    EXPECT_FALSE(log.Contains(LogLevel::Error, "RestartGame")) << "the restart reached the loader";
}

}  // namespace
}  // namespace bb::game
