#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/core/runtime/LogCapture.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/SdkServices.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/UiImage.h"
#include "src/ad/AdController.h"
#include "src/flow/Loader.h"
#include "src/phase/GameStatesManager.h"
#include "src/screens/LevelManager.h"
#include "src/screens/UImanager.h"
#include "src/shared/GameConst.h"
#include "tests/engine/scene/ContentFixture.h"

namespace bb::game {
namespace {

constexpr double kDt = 1.0 / 60.0;

// A content folder with a game scene and three levels, and the launch
// hierarchy built in code: the loader on the top object, the curtain and the
// title card beneath it.
class LoaderFlow : public test::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        Write("build", {{"scenes", {"GameScene", "L1", "L2", "L3", "Alone"}}});
        for (const char* name : {"GameScene", "L1", "L2", "L3", "Alone"})
            Write(std::string("scenes/") + name, {{"objects", {{{"id", 1}, {"name", std::string(name) + " Root"}}}}});
        InstallScenes(Ctx());
    }

    Loader& Launch(std::vector<std::string> names = {"L1", "L2", "L3"}) {
        World& w = Ctx().world;
        SceneObject& root = w.CreateObject("Loader");
        curtain = &w.CreateObject("Curtain", &root).AddComponent<UiImage>();
        splash = &w.CreateObject("Splash", &root).AddComponent<UiImage>();
        Loader& l = root.AddComponent<Loader>();
        l.sceneNames = std::move(names);
        l.LoadingImage = curtain;
        l.splashImage = splash;
        return l;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) RunFrame(Ctx(), kDt);
    }
    // Enough frames for both loads of a level change and the curtain's fade.
    void Settle() { Frames(40); }

    static std::vector<std::string> Loaded() {
        std::vector<std::string> names;
        for (const auto& s : SceneManager::Get().LoadedScenes()) names.push_back(s->name);
        return names;
    }
    static std::string Active() {
        const Scene* s = SceneManager::Get().ActiveScene();
        return s ? s->name : "";
    }

    UiImage* curtain = nullptr;
    UiImage* splash = nullptr;
};

TEST_F(LoaderFlow, LaunchFadesTheTitleCardAndLiftsTheCurtainOnlyAfterIt) {
    Loader& loader = Launch();
    int splashSteps = 0, curtainSteps = 0, frame = 0;
    int firstSplashFrame = -1, lastSplashFrame = -1, splashGoneFrame = -1, curtainGoneFrame = -1;
    double firstSplashTime = -1, startTime = -1;
    float splashAlpha = 1, curtainAlpha = 1;
    while (frame < 200 && curtainGoneFrame < 0) {
        Frames(1);
        ++frame;
        if (startTime < 0) startTime = Ctx().clock.Time();  // the loader starts in the first frame
        if (splash->Color().a < splashAlpha - 1e-6f) {
            EXPECT_NEAR(splashAlpha - splash->Color().a, 1.0f / 60.0f, 1e-5f);
            if (firstSplashFrame < 0) firstSplashFrame = frame, firstSplashTime = Ctx().clock.Time();
            lastSplashFrame = frame;
            ++splashSteps;
        }
        if (curtain->Color().a < curtainAlpha - 1e-6f) ++curtainSteps;
        splashAlpha = splash->Color().a;
        curtainAlpha = curtain->Color().a;
        if (splashGoneFrame < 0 && !splash->Object().ActiveSelf()) splashGoneFrame = frame;
        if (curtainGoneFrame < 0 && !curtain->Object().Root().ActiveSelf()) curtainGoneFrame = frame;
    }
    EXPECT_EQ(splashSteps, 60);
    EXPECT_GE(firstSplashTime - startTime, 1.0 - 1e-6);
    EXPECT_LT(firstSplashTime - startTime, 1.0 + kDt - 1e-6);
    EXPECT_EQ(lastSplashFrame - firstSplashFrame, 59);
    EXPECT_EQ(splashGoneFrame, lastSplashFrame + 1);
    // The curtain had faded long before, but it stays until the title card is gone.
    EXPECT_EQ(curtainSteps, 30);
    EXPECT_NEAR(curtainAlpha, 0.0f, 1e-5f);
    EXPECT_EQ(curtainGoneFrame, splashGoneFrame);
    EXPECT_TRUE(loader.gameSplashLoaded);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"GameScene", "L1"}));
    EXPECT_EQ(Active(), "GameScene");
    EXPECT_FALSE(Loader::IsRestarted());
}

TEST_F(LoaderFlow, LevelChangesAdvanceWrapAndShowTheAdOnEveryFourth) {
    sdk::AdNetwork& network = sdk::InstallSdks(Ctx(), sdk::SdkOptions{}).Ads();
    Ctx().world.CreateObject("Ads").AddComponent<AdController>();
    SceneObject& states = Ctx().world.CreateObject("States");
    states.AddComponent<GameStatesManager>();
    states.SurviveLoads();
    Launch();
    Frames(150);
    // A restart from the pause menu breaks off a run in play: it is no change of level and is not counted.
    enum Op { Continue, Restart, RestartInRun };
    const struct {
        Op op;
        int32_t level, counter;
        const char* scene;
        bool restarted;
        int ads;
    } steps[] = {
        {Continue, 1, 1, "L2", false, 0}, {Restart, 1, 2, "L2", true, 0},      {RestartInRun, 1, 2, "L2", true, 0},
        {Continue, 2, 3, "L3", false, 0}, {RestartInRun, 2, 3, "L3", true, 0}, {Restart, 2, 0, "L3", true, 1},
        {Continue, 0, 1, "L1", false, 1},  // continue on the last level wraps
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.scene);
        // Continue and restart come from the end screens; the pause menu's restart from a run.
        GameStatesManager::ChangeGameState(s.op == RestartInRun ? GameStates::inGame : GameStates::gameOver);
        s.op == Continue ? Loader::LoadNextGame() : Loader::RestartGame();
        // The curtain is up at once, before any frame.
        EXPECT_TRUE(Loader::instance()->Loading());
        EXPECT_EQ(curtain->Color().a, 1.0f);
        EXPECT_EQ(network.Stats().shown, s.ads);
        if (network.Showing()) {
            Frames(200);  // the close button comes after a countdown
            ASSERT_TRUE(network.PressClose());
        }
        Settle();
        EXPECT_FALSE(Loader::instance()->Loading());
        EXPECT_EQ(Prefs().GetInt(GameConst::PREFS_CURRENT_LEVEL), s.level);
        EXPECT_EQ(Loader::currentAdCounter(), s.counter);
        EXPECT_EQ(Loaded(), (std::vector<std::string>{"GameScene", s.scene}));
        EXPECT_EQ(Loader::IsRestarted(), s.restarted);
    }
}

TEST_F(LoaderFlow, AStoredLevelThatNamesNoPlayableSceneStartsOver) {
    const struct {
        const char* why;
        int32_t stored;
        std::vector<std::string> names;
    } cases[] = {
        {"past the last level", 5, {"L1", "L2", "L3"}},
        {"a scene not in the build", 1, {"L1", "Gone", "L3"}},
        {"negative", -2, {"L1", "L2", "L3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ResetContext();
        InstallScenes(Ctx());
        Prefs().SetInt(GameConst::PREFS_CURRENT_LEVEL, c.stored);
        LogCapture log;
        Launch(c.names);
        Frames(5);
        EXPECT_FALSE(Prefs().HasKey(GameConst::PREFS_CURRENT_LEVEL));
        EXPECT_EQ(Loaded(), (std::vector<std::string>{"GameScene", "L1"}));
    }
}

TEST_F(LoaderFlow, WithoutLevelNamesOnlyTheGameSceneLoadsAndContinueStoresTheFirstLevel) {
    Prefs().SetInt(GameConst::PREFS_CURRENT_LEVEL, 2);
    Launch({});
    Frames(150);
    EXPECT_EQ(Loaded(), std::vector<std::string>{"GameScene"});
    EXPECT_FALSE(Loader::instance()->Loading());
    Loader::LoadNextGame();
    Settle();
    EXPECT_EQ(Prefs().GetInt(GameConst::PREFS_CURRENT_LEVEL, -1), 0);
    EXPECT_EQ(Loaded(), std::vector<std::string>{"GameScene"});
}

TEST_F(LoaderFlow, ASecondLoaderRemovesItselfAndTheFirstKeepsServing) {
    Loader& first = Launch();
    Frames(150);
    SceneObject& other = Ctx().world.CreateObject("Another Loader");
    other.AddComponent<Loader>().sceneNames = {"L3"};
    const Handle<SceneObject> newcomer = other.GetHandle();
    Frames(1);
    EXPECT_TRUE(newcomer.Missing());
    EXPECT_EQ(Loader::instance(), &first);
    Loader::LoadNextGame();
    Settle();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"GameScene", "L2"}));
}

// A second level change while the curtain of the first still fades: the
// curtain goes opaque again and stays until the second load is done.
TEST_F(LoaderFlow, ALevelChangeDuringTheCurtainFadeKeepsTheCurtainUp) {
    Launch();
    Frames(150);
    Loader::LoadNextGame();
    Frames(10);  // both loads done, the fade under way
    Loader::RestartGame();
    Frames(1);  // the game scene is in, the level not yet: the old fade must not thin the curtain
    EXPECT_TRUE(Loader::instance()->Loading());
    EXPECT_EQ(curtain->Color().a, 1.0f);
    int steps = 0;
    for (float alpha = 1; Loader::instance()->Loading() && steps < 100; ++steps) {
        Frames(1);
        EXPECT_LE(curtain->Color().a, alpha);
        alpha = curtain->Color().a;
    }
    EXPECT_EQ(steps, 31);  // one fade of 30 steps, then the curtain goes
    Settle();
    EXPECT_FALSE(Loader::instance()->Loading());
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"GameScene", "L2"}));
    EXPECT_TRUE(Loader::IsRestarted());
}

TEST_F(LoaderFlow, LevelChangesWithoutALoaderAreReported) {
    LogCapture log;
    Loader::LoadNextGame();
    Loader::RestartGame();
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_FALSE(Prefs().HasKey(GameConst::PREFS_CURRENT_LEVEL));
    EXPECT_FALSE(Prefs().HasKey(Loader::PREFS_ADCOUNTER));
}

// The command line's --scene: a level plays over the game scene and again on
// continue, without the title card and without moving the stored level; a
// scene that is not a level opens by itself.
TEST_F(LoaderFlow, APinnedSceneIsPlayedWithoutMovingTheStoredLevel) {
    Prefs().SetInt(GameConst::PREFS_CURRENT_LEVEL, 1);
    Loader::PlayOnly("L3", false);
    Launch();
    Frames(40);
    EXPECT_FALSE(splash->Object().ActiveSelf());
    EXPECT_FALSE(Loader::instance()->Loading());
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"GameScene", "L3"}));
    Loader::LoadNextGame();
    Settle();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"GameScene", "L3"}));
    EXPECT_EQ(Prefs().GetInt(GameConst::PREFS_CURRENT_LEVEL), 1);

    ResetContext();
    InstallScenes(Ctx());
    Loader::PlayOnly("Alone", true);
    Launch();
    Frames(40);
    EXPECT_EQ(Loaded(), std::vector<std::string>{"Alone"});
    Loader::RestartGame();
    Settle();
    EXPECT_EQ(Loaded(), std::vector<std::string>{"Alone"});
    EXPECT_TRUE(Loader::IsRestarted());
}

// A designer who plays one level from the command line reads that level on
// the labels and in analytics, while the player's place stays where it was.
TEST_F(LoaderFlow, APinnedLevelIsTheLevelThatLabelsAndDataName) {
    struct Case {
        const char* scene;
        bool alone;
        int32_t played;
    };
    for (const Case& c : {Case{"L3", false, 2}, Case{"L1", false, 0}, Case{"/tmp/generated.json", false, 1},
                          Case{"Alone", true, 1}, Case{"", false, 1}}) {
        ResetContext();
        InstallScenes(Ctx());
        Prefs().SetInt(GameConst::PREFS_CURRENT_LEVEL, 1);
        Loader::PlayOnly(c.scene, c.alone);
        Launch();
        EXPECT_EQ(LevelManager::GetCurrentLevel(), c.played) << c.scene;
        EXPECT_EQ(UImanager::LevelLabel(), "LEVEL: " + std::to_string(c.played + 1)) << c.scene;
        EXPECT_EQ(Prefs().GetInt(GameConst::PREFS_CURRENT_LEVEL), 1) << c.scene;
    }
}

}  // namespace
}  // namespace bb::game
