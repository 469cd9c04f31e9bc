/*
 * Checks that the end of a run waits out its delay, is announced once and, for a win, is banked
 * before the announcement. The fixture puts the state holder, points, run starter and screens on
 * one object and records each game-over notice. Tests feed points in, call EndGame and step
 * frames, then compare the notices, the stored keys and what the screens received. Some tests call
 * SetUp again themselves to get a fresh scene in the middle of a test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/core/runtime/LogCapture.h"
#include "engine/storage/PrefsStore.h"
#include "src/flow/LevelStarter.h"
#include "src/gameplay/player/PointsManager.h"
#include "src/phase/GameStatesManager.h"
#include "src/screens/UImanager.h"
#include "src/shared/GameConst.h"

namespace bb::game {
namespace {

// A play scene with the state holder, the points and the run starter, and a
// record of the game-over notifications and of what the screens were handed.
class RunEnd : public ::testing::Test {
protected:
    void SetUp() override {
        scene = &Ctx().world.CreateObject("scene");
        scene->AddComponent<GameStatesManager>();
        points = &scene->AddComponent<PointsManager>();
        starter = &scene->AddComponent<LevelStarter>();
        GameStatesManager::onGameOver().Subscribe(this, "over", [this](bool w) {
            results.push_back(w);
            // Read inside the notice, so it shows whether the high score was already stored when
            // listeners were told.
            highAtNotice = Prefs().GetInt(GameConst::PREFS_CURRENT_HIGH_XP);
        });
        screens = &scene->AddComponent<UImanager>();
    }
    int score() const { return screens->score; }
    int coins() const { return screens->coins; }
    void Frames(int n) {
        // Each frame lasts half a second, so a delay of 2.0 takes four frames.
        for (int i = 0; i < n; ++i) RunFrame(Ctx(), 0.5);
    }
    SceneObject* scene = nullptr;
    PointsManager* points = nullptr;
    LevelStarter* starter = nullptr;
    LogCapture quiet;  // the switcher has no screens to show here
    UImanager* screens = nullptr;
    // SetUp does not clear this, so a test that calls it again sees the results of earlier runs
    // unless it empties the list.
    std::vector<bool> results;
    int highAtNotice = -1;
};

TEST_F(RunEnd, StartingPutsTheGameOnTheHomeScreen) {
    EXPECT_EQ(GameStatesManager::GetCurrentState(), GameStates::loading);
    Frames(1);
    EXPECT_EQ(GameStatesManager::GetCurrentState(), GameStates::homeScreen);
}

TEST_F(RunEnd, LostRunEndsAfterItsDelayAndStoresNothing) {
    Frames(1);
    starter->EndGame(2.0f, false);
    // Three frames make 1.5 of the 2.0 seconds, so the end is still pending; the fourth completes
    // it.
    Frames(3);
    EXPECT_TRUE(results.empty());
    Frames(1);
    ASSERT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(Prefs().HasKey(GameConst::PREFS_CURRENT_COINS));
    EXPECT_FALSE(Prefs().HasKey(GameConst::PREFS_CURRENT_HIGH_XP));
    EXPECT_EQ(score(), 0);
    EXPECT_EQ(coins(), 0);
}

TEST_F(RunEnd, WonRunBanksBeforeTheAnnouncement) {
    // The score is multiplier times followers, and the stored high only rises: 4 x 3 = 12 replaces
    // 0 but leaves 20 alone, and 0 x 3 = 0 leaves 7.
    const struct {
        int32_t mult, followers, storedHigh, wantHigh, wantScore;
    } cases[] = {
        {4, 3, 0, 12, 12},
        {4, 3, 20, 20, 12},
        {0, 3, 7, 7, 0},
    };
    for (const auto& c : cases) {
        // The reset discards the scene built by the fixture, so the store is filled first and
        // SetUp then builds a new scene on it.
        ResetContext();
        results.clear();
        Prefs().SetInt(GameConst::PREFS_CURRENT_COINS, 100);
        Prefs().SetInt(GameConst::PREFS_CURRENT_HIGH_XP, c.storedHigh);
        SetUp();
        Frames(1);
        points->AddMultValue(c.mult);
        points->AddFollowers(c.followers);
        points->ChangePoints(10);
        starter->EndGame(0, true);
        Frames(1);
        ASSERT_EQ(results, std::vector<bool>{true});
        EXPECT_EQ(highAtNotice, c.wantHigh);
        EXPECT_EQ(score(), c.wantScore);
        EXPECT_EQ(coins(), 10) << "the screens get what the run earned, not the new total";
        EXPECT_EQ(Prefs().GetInt(GameConst::PREFS_CURRENT_COINS), 110);
    }
}

TEST_F(RunEnd, TwoWonRunsAddUp) {
    // Each run's scene is replaced by the next, as a level load does; the store stays.
    Ctx().world.Destroy(*scene);
    // Runs a frame so the destroyed scene is gone before SetUp builds its successor.
    Frames(1);
    Prefs().SetInt(GameConst::PREFS_CURRENT_COINS, 100);
    for (int earned : {10, 5}) {
        SetUp();
        Frames(1);
        points->ChangePoints(earned);
        starter->EndGame(0, true);
        Frames(1);
        Ctx().world.Destroy(*scene);
        Frames(1);
    }
    // 100 at the start, plus 10 and then 5.
    EXPECT_EQ(Prefs().GetInt(GameConst::PREFS_CURRENT_COINS), 115);
}

TEST_F(RunEnd, ARunEndsOnce) {
    // A second end while the first is pending, and another once it is done.
    Prefs().SetInt(GameConst::PREFS_CURRENT_COINS, 100);
    Frames(1);
    points->ChangePoints(10);
    LogCapture log;
    starter->EndGame(1.0f, true);
    // Shorter and lost on purpose: if it replaced the pending end, the result would be false and
    // no coins would be banked.
    starter->EndGame(0.5f, false);
    // Two seconds, past both delays, so the next call arrives after the run has ended.
    Frames(4);
    starter->EndGame(0, true);
    Frames(2);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(Prefs().GetInt(GameConst::PREFS_CURRENT_COINS), 110);
    int ignored = 0;
    for (const auto& l : log.Lines()) ignored += l.text.find("already ending") != std::string::npos;
    // One refusal while the first end was pending and one after it was done.
    EXPECT_EQ(ignored, 2);
}

TEST_F(RunEnd, ReloadDuringTheWaitCancelsTheEnd) {
    Frames(1);
    starter->EndGame(1.0f, true);
    // Gives the run something to bank, so the missing coins key below proves that the win was
    // dropped.
    points->ChangePoints(10);
    Ctx().world.Destroy(*scene);
    // Two seconds, twice the delay, so an end that outlived its scene would have shown by now.
    Frames(4);
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(Prefs().HasKey(GameConst::PREFS_CURRENT_COINS));
}

}  // namespace
}  // namespace bb::game
