#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/core/runtime/Log.h"
#include "engine/sdk/SdkServices.h"
#include "engine/storage/PrefsStore.h"
#include "src/phase/GameStatesManager.h"
#include "src/screens/UImanager.h"
#include "src/services/AnalyticsInit.h"
#include "src/services/AnalyticsLevelEvents.h"
#include "src/shared/GameConst.h"

namespace bb::game {
namespace {

void Frames(int n) {
    for (int i = 0; i < n; ++i) RunFrame(Ctx(), 1.0 / 60.0);
}

// The play scenes' part: the state holder, the screens' score and the reporter.
class LevelEvents : public ::testing::Test {
protected:
    void SetUp() override {
        sdk::Sdks().Analytics().Initialize();
        Load();
    }
    // Builds the play components again, as every level load does.
    void Load() {
        if (SceneObject* old = play.Get()) {
            EngineWorld().Destroy(*old);
            EngineWorld().FlushDestroyed();
        }
        SceneObject& o = EngineWorld().CreateObject("Play");
        o.AddComponent<GameStatesManager>();
        o.AddComponent<UImanager>();
        o.AddComponent<AnalyticsLevelEvents>();
        play = o.GetHandle();
    }
    static std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const auto& e : sdk::Sdks().Analytics().Queue()->All())
            out.push_back(e.status + " " + e.progression + " " + std::to_string(e.score));
        return out;
    }
    Handle<SceneObject> play;
    LogCapture quiet;  // the screens miss their authored parts here
};

TEST_F(LevelEvents, ARunSendsStartAndThenCompleteWithTheRunsScoreOrFailWithTheScoreAsItStood) {
    GameStatesManager::ChangeGameState(GameStates::inGame);
    UImanager::IncreaseScore(42);  // the run end hands the score over before the state changes
    GameStatesManager::ChangeGameState(GameStates::gameOver, true);
    Load();
    UImanager::IncreaseScore(3);
    GameStatesManager::ChangeGameState(GameStates::inGame);
    GameStatesManager::ChangeGameState(GameStates::gameOver, false);
    GameStatesManager::ChangeGameState(GameStates::homeScreen);  // no event
    EXPECT_EQ(Events(), (std::vector<std::string>{"start Level_0 0", "complete Level_0 42", "start Level_0 3",
                                                  "fail Level_0 3"}));
}

// The name is "Level_" and the stored zero-based level, so the first level
// reads Level_0 again once the sequence has wrapped round to it.
TEST_F(LevelEvents, TheNameIsTheStoredLevelWithoutOffset) {
    const struct {
        int stored;  // -1: never stored
        const char* name;
    } cases[] = {{-1, "Level_0"}, {3, "Level_3"}, {10, "Level_10"}, {0, "Level_0"}};
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        if (c.stored >= 0) Prefs().SetInt(GameConst::PREFS_CURRENT_LEVEL, c.stored);
        GameStatesManager::ChangeGameState(GameStates::inGame);
        expected.push_back(std::string("start ") + c.name + " 0");
    }
    EXPECT_EQ(Events(), expected);
}

TEST_F(LevelEvents, AfterReloadsEachStateChangeSendsOneEvent) {
    Load();
    Load();
    GameStatesManager::ChangeGameState(GameStates::inGame);
    GameStatesManager::ChangeGameState(GameStates::gameOver, false);
    EXPECT_EQ(Events(), (std::vector<std::string>{"start Level_0 0", "fail Level_0 0"}));
    EXPECT_EQ(GameStatesManager::onInGame().Count(), 2u);  // this play's screens and reporter
}

// Desktop and plain phones start analytics at once; a phone with the
// tracking prompt only on the answer, whichever answer it is.
TEST(AnalyticsStartUp, OnlyTheTrackingAnswerStartsItOnAPhoneWithThePrompt) {
    const struct {
        bool asks;
        std::optional<sdk::TrackingStatus> answer;
        bool atStart, later;
    } cases[] = {
        {false, std::nullopt, true, true},
        {true, sdk::TrackingStatus::NotDetermined, false, true},
        {true, sdk::TrackingStatus::Restricted, false, true},
        {true, sdk::TrackingStatus::Denied, false, true},
        {true, sdk::TrackingStatus::Authorized, false, true},
        {true, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        ResetContext();
        sdk::SdkOptions o;
        o.asksForTracking = c.asks;
        o.trackingAnswer = c.answer;
        sdk::AnalyticsService& analytics = sdk::InstallSdks(Ctx(), o).Analytics();
        EngineWorld().CreateObject("Analytics").AddComponent<AnalyticsInit>();
        Frames(1);
        EXPECT_EQ(analytics.Initialized(), c.atStart);
        Frames(600);
        EXPECT_EQ(analytics.Initialized(), c.later);
    }
}

}  // namespace
}  // namespace bb::game
