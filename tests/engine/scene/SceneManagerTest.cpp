/*
 * Checks how scenes are loaded, joined, replaced and listed, against small scene files the fixture
 * writes before each test. LoadNow does its work inside the call, while LoadAsync finishes in a
 * later frame and can be awaited from a component's routine. Journal components write their hooks
 * into one shared list of lines, so the order of creation, notification, start and destruction can
 * be compared as text. Tests that look at one step clear that list first. Frames advance only
 * through Frame(), which makes the frame numbers in the checks exact.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/ContentFixture.h"
#include "tests/engine/scene/SceneTestUtil.h"
#include "tests/engine/scene/TestComponents.h"

namespace bb::test {
namespace {

using json = nlohmann::json;

json Named(const char* name, std::vector<const char*> components = {"Journal"}) {
    json comps = json::array();
    for (const char* c : components) comps.push_back({{"type", c}});
    return {{"name", name}, {"components", comps}};
}

// Waits for an additive load from a routine and notes the frame it resumed in.
class Waiter : public Component {
public:
    uint64_t resumedIn = 0;
    bool failed = false;
    // The name is taken by value so that the routine's own frame holds it; a reference could
    // outlive its string once the routine is suspended.
    Routine LoadThenNote(std::string name) {
        SceneLoad load = SceneManager::Get().LoadAsync(name, LoadMode::Additive);
        co_await load;
        failed = load.Failed();
        resumedIn = EngineClock().FrameCount();
    }
};

// Loads the game scene alone and a level on top from a routine, the way the
// persistent loader does, then makes the game scene active.
class PlayLoader : public Component {
public:
    std::vector<std::string> seen;
    Routine LoadPlayScenes() {
        SceneManager& scenes = SceneManager::Get();
        co_await scenes.LoadAsync("Game");
        seen.push_back("game " + std::to_string(EngineClock().FrameCount()));
        co_await scenes.LoadAsync("Level_1", LoadMode::Additive);
        seen.push_back("level " + std::to_string(EngineClock().FrameCount()));
        // GetSceneByName gives null for a scene that is not loaded, so the dereference relies on
        // both awaits above having finished.
        scenes.SetActiveScene(*scenes.GetSceneByName("Game"));
    }
};

class Scenes : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // The list and the files differ on purpose: Unwritten is listed without a file and Stray
        // below has a file without being listed, so CanLoad can be tested on either condition
        // alone.
        Write("build", {{"scenes", {"Game", "Level_1", "Listening", "Unwritten"}}});
        Write("scenes/Game", {{"objects", {Named("GameRoot")}}});
        Write("scenes/Level_1", {{"objects", {Named("LevelRoot")}}});
        Write("scenes/Listening", {{"objects", {Named("A", {"Journal", "SceneListener"}), Named("B")}}});
        Write("scenes/Stray", {{"objects", json::array()}});
    }
    static void Frame() { RunFrame(Ctx(), 1.0 / 60.0); }
};

TEST_F(Scenes, LoadedNotificationComesAfterCreateAndEnableAndBeforeStart) {
    // Create, enable and the loaded notice happen inside LoadNow; the two Start lines need the
    // frame that follows. The second half shows this by checking the additive load without running
    // a frame.
    SceneManager::Get().LoadNow("Listening");
    Frame();
    EXPECT_EQ(Journal::Lines(), (std::vector<std::string>{"A.Create", "B.Create", "A.Enable", "B.Enable",
                                                          "loaded Listening single", "A.Start", "B.Start"}));
    Journal::Lines().clear();
    // The listener on A is still alive because an additive load keeps the first scene, so it hears
    // this load too.
    SceneManager::Get().LoadNow("Level_1", LoadMode::Additive);
    EXPECT_EQ(Journal::Lines(),
              (std::vector<std::string>{"LevelRoot.Create", "LevelRoot.Enable", "loaded Level_1 additive"}));
}

TEST_F(Scenes, AloneReplacesEverythingAndAddedJoins) {
    SceneManager& scenes = SceneManager::Get();
    // This reference is used only until Game is loaded again below, since that load replaces the
    // scene it refers to.
    Scene& game = scenes.LoadNow("Game");
    scenes.LoadNow("Level_1", LoadMode::Additive);
    ASSERT_EQ(scenes.LoadedScenes().size(), 2u);
    EXPECT_EQ(scenes.ActiveScene(), &game);
    EXPECT_EQ(FindNamed("LevelRoot")->SceneId(), scenes.GetSceneByName("Level_1")->id);
    EXPECT_EQ(FindNamed("GameRoot")->SceneId(), game.id);

    ASSERT_TRUE(scenes.SetActiveScene(*scenes.GetSceneByName("Level_1")));
    // New objects go to the active scene, here Level_1, so Spawned must disappear with it when
    // Game is loaded alone.
    EXPECT_EQ(EngineWorld().CreateObject("Spawned").SceneId(), scenes.GetSceneByName("Level_1")->id);

    Journal::Lines().clear();
    scenes.LoadNow("Game");
    EXPECT_EQ(scenes.LoadedScenes().size(), 1u);
    EXPECT_EQ(FindNamed("LevelRoot"), nullptr);
    EXPECT_EQ(FindNamed("Spawned"), nullptr);
    EXPECT_EQ(EngineWorld().ObjectCount(), 1u);
    // The old objects are destroyed before the new ones are created. Spawned carries no Journal
    // and so leaves no line.
    EXPECT_EQ(Journal::Lines(), (std::vector<std::string>{"GameRoot.Destroy", "LevelRoot.Destroy", "GameRoot.Create",
                                                          "GameRoot.Enable"}));
    EXPECT_EQ(scenes.ActiveScene()->name, "Game");
}

TEST_F(Scenes, ObjectsMarkedToSurviveKeepTheirStateAcrossLoads) {
    SceneManager& scenes = SceneManager::Get();
    SceneObject& keeper = EngineWorld().CreateObject("Keeper");
    keeper.AddComponent<Journal>().value = 42;
    SceneObject& child = EngineWorld().CreateObject("KeeperChild", &keeper);
    // Called on the parent alone; the child must survive through its place in the hierarchy.
    keeper.SurviveLoads();
    // Handles turn false when their object is gone, so the check after two replacing loads does
    // not depend on pointers that may have died.
    const Handle<SceneObject> kept(&keeper), keptChild(&child);
    scenes.LoadNow("Game");
    Frame();
    scenes.LoadNow("Level_1");
    Frame();
    ASSERT_TRUE(kept && keptChild);
    EXPECT_EQ(kept->GetComponent<Journal>()->value, 42);
    EXPECT_EQ(keptChild->Parent(), kept.Get());
    EXPECT_EQ(std::count(Journal::Lines().begin(), Journal::Lines().end(), "Keeper.Destroy"), 0);
    EXPECT_EQ(std::count(Journal::Lines().begin(), Journal::Lines().end(), "Keeper.Start"), 1);
    EXPECT_EQ(FindNamed("GameRoot"), nullptr);
}

TEST_F(Scenes, AsynchronousLoadCompletesOnALaterFrameAndResumesTheWaiter) {
    const std::string tracePath = (dir_ / "trace.jsonl").string();
    ASSERT_TRUE(EngineTrace().Open(tracePath));
    SceneObject& host = EngineWorld().CreateObject("Host");
    Waiter& w = host.AddComponent<Waiter>();
    Frame();  // frame 1
    // The routine runs up to its await within this call: the trace below records the begin in
    // frame 1 and the loaded line in frame 2.
    w.StartRoutine(w.LoadThenNote("Level_1"));
    EXPECT_EQ(FindNamed("LevelRoot"), nullptr);
    EXPECT_EQ(w.resumedIn, 0u);
    Frame();  // frame 2: the load completes, then the routine resumes
    EXPECT_NE(FindNamed("LevelRoot"), nullptr);
    EXPECT_EQ(w.resumedIn, 2u);
    EXPECT_FALSE(w.failed);
    SceneLoad single = SceneManager::Get().LoadAsync("Game");
    EXPECT_FALSE(single.IsDone());
    Frame();
    EXPECT_TRUE(single.IsDone());
    // Closed before it is read back, so the lines written so far are in the file.
    EngineTrace().Close();

    std::ifstream in(tracePath);
    std::vector<json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    // The additive load writes two lines, begin and loaded. The single load writes three, since it
    // also changes the active scene: 2 + 3 = 5.
    ASSERT_EQ(lines.size(), 5u);
    const auto op = [&](size_t i) {
        return lines[i]["op"].get<std::string>() + " " + lines[i]["name"].get<std::string>();
    };
    EXPECT_EQ(op(0), "begin Level_1");
    EXPECT_EQ(lines[0]["frame"], 1);
    EXPECT_EQ(lines[0]["mode"], "additive");
    EXPECT_EQ(op(1), "loaded Level_1");
    EXPECT_EQ(lines[1]["frame"], 2);
    EXPECT_EQ(op(2), "begin Game");
    EXPECT_EQ(op(3), "loaded Game");
    EXPECT_EQ(op(4), "active Game");
    EXPECT_FALSE(lines[4].contains("mode"));
    EXPECT_EQ(lines[0]["kind"], "scene");
}

TEST_F(Scenes, ASurvivingLoaderAwaitsAloneThenAddedLoads) {
    SceneManager::Get().LoadNow("Listening");
    SceneObject& host = EngineWorld().CreateObject("Loader");
    // The first awaited load replaces what is in the world, so without this the host would go, and
    // the routine waiting on it could not reach the second load.
    host.SurviveLoads();
    PlayLoader& loader = host.AddComponent<PlayLoader>();
    Frame();  // frame 1
    loader.StartRoutine(loader.LoadPlayScenes());
    // These are frames 2 to 4: Game completes in 2, which lets the routine ask for Level_1, and
    // that completes in 3. The last frame is spare and must add nothing to seen.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(loader.seen, (std::vector<std::string>{"game 2", "level 3"}));
    EXPECT_EQ(FindNamed("A"), nullptr);
    EXPECT_NE(FindNamed("GameRoot"), nullptr);
    EXPECT_NE(FindNamed("LevelRoot"), nullptr);
    EXPECT_EQ(SceneManager::Get().ActiveScene()->name, "Game");
    EXPECT_EQ(SceneManager::Get().LoadedScenes().size(), 2u);
}

TEST_F(Scenes, CanLoadNeedsTheBuildListAndTheFile) {
    SceneManager& scenes = SceneManager::Get();
    EXPECT_TRUE(scenes.CanLoad("Level_1"));
    EXPECT_FALSE(scenes.CanLoad("Unwritten"));  // listed, no file
    EXPECT_FALSE(scenes.CanLoad("Stray"));      // a file, not listed
    // Differs from a listed scene only in case, so names must match exactly.
    EXPECT_FALSE(scenes.CanLoad("level_1"));
    // Asking whether a scene can be loaded must not load it.
    EXPECT_EQ(scenes.GetSceneByName("Level_1"), nullptr);
    EXPECT_EQ(scenes.BuildList().front(), "Game");
}

}  // namespace
}  // namespace bb::test
