/*
 * Plays the dummy game from the shipped launch scene and checks how taps, wins, losses and coin
 * awards change the game state, the screens and the stored coins. The fixture pins the loader to
 * the dummy scene and runs frames until its manager can be found. The tests then drive it through
 * a fake touch input, direct calls on the manager and the end screens' buttons.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "src/dummy/DummyGameManager.h"
#include "src/flow/Loader.h"
#include "src/phase/GameStatesManager.h"
#include "src/screens/CurrencyHandler.h"
#include "src/screens/LoseScreen.h"
#include "src/screens/UImanager.h"
#include "src/screens/WinScreen.h"
#include "src/shared/GameConst.h"

namespace bb::game {
namespace {

// A finger that taps when asked.
class Finger : public Input {
public:
    bool down = false;
    void Poll(uint64_t, InputFrame& out) override { out.touching = down; }
};

// The shipped launch scene with its loader playing the dummy game alone, as
// `--scene DummyGame` does.
class DummyGame : public ::testing::Test {
protected:
    void SetUp() override {
        auto f = std::make_unique<Finger>();
        // The raw pointer is taken before the move, because the context owns the input from then
        // on.
        finger = f.get();
        Ctx().Install(SystemSlot::Input, std::move(f));
        InstallScenes(Ctx());
        SceneManager::Get().LoadNow("Launch");
        // Set before the first frame runs, so the pin is in place when the loader starts and picks
        // its scene.
        Loader::PlayOnly("DummyGame", true);
        Frames(40);
        dummy = Ctx().world.FindSingle<DummyGameManager>();
        ASSERT_NE(dummy, nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) RunFrame(Ctx(), 1.0 / 60.0);
    }
    // The frame with the finger up ends the touch, so the next call is a new tap and not a longer
    // hold.
    void Tap() {
        finger->down = true;
        Frames(1);
        finger->down = false;
        Frames(1);
    }
    bool Running() const { return dummy->dummyInGame.Get()->ActiveInHierarchy(); }
    static GameStates State() { return GameStatesManager::GetCurrentState(); }

    Finger* finger = nullptr;
    DummyGameManager* dummy = nullptr;
};

TEST_F(DummyGame, ATapStartsFromTheHomeScreenAndOnlyThere) {
    EXPECT_EQ(State(), GameStates::homeScreen);
    EXPECT_FALSE(Running());
    Tap();
    EXPECT_EQ(State(), GameStates::inGame);
    EXPECT_TRUE(Running());
    int inGameNotices = 0;
    // Subscribed after the first tap, so only a second start would be counted.
    GameStatesManager::onInGame().Subscribe(this, "count", [&] { ++inGameNotices; });
    Tap();
    EXPECT_EQ(inGameNotices, 0);
    dummy->OnLose();
    EXPECT_FALSE(Running());
    EXPECT_EQ(State(), GameStates::gameOver);
    Tap();
    EXPECT_EQ(State(), GameStates::gameOver);
    GameStatesManager::onInGame().Unsubscribe(this, "count");
}

TEST_F(DummyGame, ARestartSkipsTheHomeScreenAndAContinueDoesNot) {
    Tap();
    dummy->OnLose();
    UImanager::instance()->loseScreen.Get()->restartButton.Get()->Click();
    Frames(40);
    // The restart loaded the scene again, so the manager found in SetUp must not be used any more.
    dummy = Ctx().world.FindSingle<DummyGameManager>();
    EXPECT_EQ(State(), GameStates::inGame);
    EXPECT_TRUE(Running());
    dummy->OnWin();
    // The dummy hands nothing over, so the win screen shows zeros.
    EXPECT_EQ(UImanager::instance()->winScreen.Get()->ScoreText.Get()->Text(), "0");
    UImanager::instance()->winScreen.Get()->continueButton.Get()->Click();
    Frames(40);
    dummy = Ctx().world.FindSingle<DummyGameManager>();
    EXPECT_EQ(State(), GameStates::homeScreen);
    EXPECT_FALSE(Running());
}

TEST_F(DummyGame, TheCoinButtonAddsItsCoinsOnceTheyHaveFlown) {
    Prefs().SetInt(GameConst::PREFS_CURRENT_COINS, 5);
    Tap();
    dummy->OnIncreaseXP(10);
    // 140 frames are about 2.33 seconds and the store still holds 5; by frame 160, about 2.67
    // seconds, the 10 coins have been added.
    Frames(140);
    EXPECT_EQ(Prefs().GetInt(GameConst::PREFS_CURRENT_COINS), 5);
    Frames(20);
    EXPECT_EQ(Prefs().GetInt(GameConst::PREFS_CURRENT_COINS), 15);
    EXPECT_EQ(CurrencyHandler::instance()->XP_CommonScreen.Get()->Text(), "15");
}

}  // namespace
}  // namespace bb::game
