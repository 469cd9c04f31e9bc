/*
 * Loads the dummy game's scene and follows its screens through a run: home, in game, then game
 * over with a win or a loss. Stored preferences go in before the scene opens, state changes go
 * through GameStatesManager, and the score and coins reach the switcher through its static calls.
 * The tests then read label texts and visibility from the objects the switcher points to. They
 * also count what the buttons ask of the loader and check that a destroyed switcher leaves no
 * listener behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/core/runtime/LogCapture.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "src/phase/GameStatesManager.h"
#include "src/screens/CurrencyHandler.h"
#include "src/screens/LoseScreen.h"
#include "src/screens/UImanager.h"
#include "src/screens/WinScreen.h"
#include "src/shared/GameConst.h"

namespace bb::game {
namespace {

// The shipped screens, as the dummy game's scene wires them: the switcher,
// the home, in-game and game-over screens and the win and lose screens.
class Screens : public ::testing::Test {
protected:
    // Call this after setting the preferences a test needs and after any ResetContext, since the
    // pointers kept here belong to the scene it loads.
    void Open() {
        InstallScenes(Ctx());
        SceneManager::Get().LoadNow("DummyGame");
        ui = UImanager::instance();
        ASSERT_NE(ui, nullptr);
        win = ui->winScreen.Get();
        lose = ui->loseScreen.Get();
        ASSERT_TRUE(win && lose);
    }
    // A handle that no longer resolves gives a text that matches no expected label, so the
    // comparison fails instead of dereferencing null.
    static std::string Text(const Handle<TextLabel>& l) { return l.Get() ? l.Get()->Text() : "<none>"; }
    // Visibility is taken from the whole hierarchy, so an active object under a hidden parent
    // counts as hidden.
    static bool Shown(const Handle<SceneObject>& o) { return o.Get() && o.Get()->ActiveInHierarchy(); }
    static bool Shown(const Component* c) { return c && c->Object().ActiveInHierarchy(); }

    UImanager* ui = nullptr;
    WinScreen* win = nullptr;
    LoseScreen* lose = nullptr;
};

TEST_F(Screens, OnlyTheHomeScreenShowsAtFirstWithTheLevelToPlay) {
    Prefs().SetInt(GameConst::PREFS_CURRENT_LEVEL, 4);
    Open();
    EXPECT_TRUE(Shown(ui->homeScreen));
    EXPECT_FALSE(Shown(ui->inGameScreen));
    EXPECT_FALSE(Shown(ui->gameOverScreen));
    // Visibility is checked straight after loading, but the label only after a frame. The stored
    // level counts from zero, so 4 reads as LEVEL: 5.
    RunFrame(Ctx(), 1.0 / 60.0);
    EXPECT_EQ(Text(ui->levelText_HomeSCreen), "LEVEL: 5");
    GameStatesManager::ChangeGameState(GameStates::inGame);
    EXPECT_FALSE(Shown(ui->homeScreen));
    EXPECT_TRUE(Shown(ui->inGameScreen));
}

TEST_F(Screens, AWinShowsWhatTheRunEndHandedOver) {
    const struct {
        // Score and coins of successive hand-overs, which add up: {5, 0}, {5, 0}, {0, 3} must show
        // 10 points and 3 coins.
        std::vector<std::pair<int, int>> handed;
        int32_t high, level;
        const char *score, *coins, *best, *label;
    } cases[] = {
        {{{42, 17}}, 42, 0, "42", "<sprite=0> 17", "42", "LEVEL: 1"},
        {{{5, 0}, {5, 0}, {0, 3}}, 7, 2, "10", "<sprite=0> 3", "7", "LEVEL: 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetContext();
        Prefs().SetInt(GameConst::PREFS_CURRENT_HIGH_XP, c.high);
        Prefs().SetInt(GameConst::PREFS_CURRENT_LEVEL, c.level);
        Open();
        RunFrame(Ctx(), 1.0 / 60.0);
        GameStatesManager::ChangeGameState(GameStates::inGame);
        for (auto [score, coins] : c.handed) {
            UImanager::IncreaseScore(score);
            UImanager::IncreaseCoins(coins);
        }
        Prefs().SetInt(GameConst::PREFS_CURRENT_COINS, 250);  // banked just before, as the run's end does
        // The second argument tells a win (true) from a loss (false) and decides which of the two
        // screens shows.
        GameStatesManager::ChangeGameState(GameStates::gameOver, true);
        EXPECT_FALSE(Shown(ui->inGameScreen));
        EXPECT_TRUE(Shown(ui->gameOverScreen));
        EXPECT_TRUE(Shown(win));
        ASSERT_NE(CurrencyHandler::instance(), nullptr);
        const Handle<TextLabel> corner = CurrencyHandler::instance()->XP_CommonScreen;
        // The prefix "<sprite=0> " is 11 characters long, so "<sprite=0> 17" leaves 17. The corner
        // must then start at 250 - 17 = 233, because the stored 250 already includes the run's
        // coins.
        const int coins = std::stoi(std::string(c.coins).substr(11));
        EXPECT_EQ(Text(corner), std::to_string(250 - coins)) << "the corner waits for the run's coins to fly in";
        EXPECT_FALSE(Shown(lose));
        // No frame has run since the state change, so the labels still hold their final values
        // here; the count from 0 shows from the next frame on.
        EXPECT_EQ(Text(win->ScoreText), c.score);
        EXPECT_EQ(Text(win->CoinsText), c.coins);
        EXPECT_EQ(Text(win->HighScoreText), c.best);
        EXPECT_EQ(Text(win->levelText), c.label);
        EXPECT_EQ(UImanager::GetCurrentScore(), std::stoi(c.score));
        // The score counts up from 0 and the coins land one by one: both only
        // ever rise, and end on the run's score and the banked total.
        std::vector<int> score, total;
        // 150 frames are 2.5 seconds, by which time both animations must have ended. The texts are
        // parsed to integers because as strings "9" would sort after "10".
        for (int f = 0; f < 150; ++f) {
            RunFrame(Ctx(), 1.0 / 60.0);
            score.push_back(std::stoi(Text(win->ScoreText)));
            total.push_back(std::stoi(Text(corner)));
        }
        EXPECT_EQ(score.front(), 0);
        EXPECT_TRUE(std::is_sorted(score.begin(), score.end()));
        EXPECT_EQ(Text(win->ScoreText), c.score);
        EXPECT_EQ(Text(win->CoinsText), c.coins);
        EXPECT_TRUE(std::is_sorted(total.begin(), total.end()));
        EXPECT_EQ(total.back(), 250);
    }
}

TEST_F(Screens, ALossShowsTheLoseScreenWithTheLevelJustPlayed) {
    Prefs().SetInt(GameConst::PREFS_CURRENT_LEVEL, 2);
    Open();
    RunFrame(Ctx(), 1.0 / 60.0);
    GameStatesManager::ChangeGameState(GameStates::inGame);
    GameStatesManager::ChangeGameState(GameStates::gameOver, false);
    EXPECT_FALSE(Shown(ui->inGameScreen));
    EXPECT_TRUE(Shown(ui->gameOverScreen));
    EXPECT_TRUE(Shown(lose));
    EXPECT_FALSE(Shown(win));
    EXPECT_EQ(Text(lose->levelText), "LEVEL: 3");
}

// Each press asks the loader once; with none registered, each ask says so.
TEST_F(Screens, ContinueAndRestartAskTheLoaderOncePerPress) {
    Open();
    RunFrame(Ctx(), 1.0 / 60.0);
    GameStatesManager::ChangeGameState(GameStates::gameOver, true);
    LogCapture log;
    win->continueButton.Get()->Click();
    win->continueButton.Get()->Click();
    // The outcome changes to a loss without a new run in between, which is enough to reach the
    // restart button.
    GameStatesManager::ChangeGameState(GameStates::gameOver, false);
    lose->restartButton.Get()->Click();
    int next = 0, restart = 0;
    for (const auto& l : log.Lines()) {
        // A found name adds 1 for that log line. Neither name contains the other, so a line about
        // one request can't count for both.
        next += l.text.find("LoadNextGame") != std::string::npos;
        restart += l.text.find("RestartGame") != std::string::npos;
    }
    EXPECT_EQ(next, 2);
    EXPECT_EQ(restart, 1);
}

TEST_F(Screens, TheSwitcherStopsListeningWhenItGoes) {
    Open();
    // Other components may listen too, so the test compares with this count less one instead of
    // with zero.
    const size_t listening = GameStatesManager::onGameOver().Count();
    Ctx().world.Destroy(ui->Object());
    // The checks on the instance and the listeners wait for this frame, which lets the destruction
    // take effect.
    RunFrame(Ctx(), 1.0 / 60.0);
    EXPECT_EQ(UImanager::instance(), nullptr);
    EXPECT_EQ(GameStatesManager::onGameOver().Count(), listening - 1);
    LogCapture log;
    // With no instance left, the static call must log an error and return.
    UImanager::IncreaseScore(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no screen switcher"));
}

}  // namespace
}  // namespace bb::game
