// A scripted run of the first level, played headless as a person would:
// press start, steer by dragging, knock characters, die. Checked through the
// trace and the characters' own state.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationSystem.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "src/flow/UIButtonEvents.h"
#include "src/gameplay/crowd/BumpableNPC.h"
#include "src/gameplay/player/GameMechanicHandler.h"
#include "src/phase/GameStatesManager.h"
#include "src/shared/RunStats.h"
#include "tests/scenario/PlayLevel.h"
#include "tools/levelgen/LevelLayout.h"
#include "tools/levelgen/LevelScene.h"

namespace bb::game {
namespace {

using Ev = ScriptedInput::Event;

struct Played {
    std::vector<nlohmann::json> states;  // the trace's state lines, in order
    std::vector<std::string> knocked;    // names of the characters knocked, in creation order
    int bumps = 0, deaths = 0;
    uint64_t endFrame = 0;
    std::vector<std::string> logLines;
};

// The window position of a screen rectangle's centre.
glm::vec2 ScreenCentre(const UiRect& rect) {
    const UiArea a = rect.Area();
    const float scale = EngineWorld().FindSingle<Canvas>()->Scale();
    const glm::vec2 c = (a.min + a.size * 0.5f) * scale;
    return {c.x, float(EngineInput().ScreenHeight()) - c.y};
}

// Plays the shipped first level from its scene file.
Played PlayFirstLevel(const std::vector<Ev>& steering) {
    // One file per process: ctest runs the cases side by side.
    const std::string tracePath = ::testing::TempDir() + "first_level_trace_" + std::to_string(::getpid()) + ".jsonl";
    Context& ctx = Ctx();
    LogCapture log;
    EXPECT_TRUE(ctx.trace.Open(tracePath));
    ScriptedInput& script = test::InstallPlaySystems(ctx, steering);
    test::LoadLevelOverGameScene(ctx, "Level_1");
    RunFrame(ctx, 1.0 / 60.0);
    // Click the start button where the player would see it.
    const auto buttons = ctx.world.FindAll<UIButtonEvents>();
    EXPECT_EQ(buttons.size(), 1u);
    if (buttons.empty()) return {};
    SceneObject* start = &buttons.front()->Object();
    Ev click;
    click.frame = 10;
    click.type = Ev::Type::Click;
    click.value = ScreenCentre(*start->GetComponent<UiRect>());
    script.Add(click);

    Played out;
    for (int i = 0; i < 60 * 60; ++i) {
        RunFrame(ctx, 1.0 / 60.0);
        const auto* holder = GameStatesManager::instance();
        if (holder && holder->currentState == GameStates::gameOver) break;
    }
    out.endFrame = ctx.clock.FrameCount();
    for (BumpableNPC* npc : ctx.world.FindAll<BumpableNPC>())
        if (npc->hitAlready()) out.knocked.push_back(npc->Object().Name());
    out.bumps = RunStats::Get().bumps;
    out.deaths = RunStats::Get().deaths;
    ctx.trace.Close();
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        if (j.at("kind") == "state") out.states.push_back(j);
    }
    std::remove(tracePath.c_str());
    for (const auto& l : log.Lines()) out.logLines.push_back(l.text);
    return out;
}

// Hold the primary button from frame 20 and drag: right, then back left across the lane.
std::vector<Ev> Weaving() {
    std::vector<Ev> s;
    Ev hold;
    hold.frame = 20;
    hold.type = Ev::Type::Button;
    hold.button = 0;
    hold.down = true;
    s.push_back(hold);
    const struct {
        uint64_t frame;
        float dx;
        uint64_t frames;
    } drags[] = {
        {40, 1.5f, 60}, {160, -1.5f, 90}, {330, 1.5f, 80}, {500, -1.0f, 120}, {700, 1.2f, 120},
    };
    for (const auto& d : drags) {
        Ev e;
        e.frame = d.frame;
        e.type = Ev::Type::Drag;
        e.value = {d.dx, 0};
        e.frames = d.frames;
        s.push_back(e);
    }
    return s;
}

// Straight down the centre, never steering: the first level is gentle, so the
// characters that stand on the centre line are all small enough to knock, the
// finale's small one charges the punch and the run is won.
TEST(FirstLevel, StraightDownTheCentreKnocksWhatStandsThereAndWins) {
    const Played run = PlayFirstLevel({});
    ASSERT_GE(run.states.size(), 3u);
    EXPECT_EQ(run.states[0].at("state"), "homeScreen");
    EXPECT_EQ(run.states[1].at("state"), "inGame");
    EXPECT_EQ(run.states.back().at("state"), "gameOver");
    EXPECT_EQ(run.states.back().at("result"), true);
    EXPECT_EQ(run.deaths, 0);
    for (const std::string& l : run.logLines) ADD_FAILURE() << "unexpected log line: " << l;
    EXPECT_EQ(run.knocked, (std::vector<std::string>{"Crowd 0", "Crowd 7", "Final Small 28"}));
}

// The shipped scene is the generator's: a layout changed without writing
// the level again (or a hand edit of the file) shows here.
TEST(FirstLevel, ShippedSceneIsWhatTheGeneratorWrites) {
    std::ifstream in(ContentRoot() + "/scenes/Level_1.json", std::ios::binary);
    ASSERT_TRUE(in) << "content/scenes/Level_1.json is missing";
    const std::string shipped{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(shipped == levelgen::LevelSceneText(levelgen::FirstLevelLayout()))
        << "content/scenes/Level_1.json differs from its layout; write it again with: levelgen first";
}

TEST(FirstLevel, SameScriptSameRun) {
    const Played a = PlayFirstLevel(Weaving());
    ResetContext();
    const Played b = PlayFirstLevel(Weaving());
    for (const std::string& l : a.logLines) ADD_FAILURE() << "unexpected log line: " << l;
    EXPECT_FALSE(a.states.empty());
    EXPECT_FALSE(a.knocked.empty());
    EXPECT_EQ(a.deaths, b.deaths);
    EXPECT_EQ(a.knocked, b.knocked);
    EXPECT_EQ(a.endFrame, b.endFrame);
    EXPECT_EQ(a.states, b.states);
}

}  // namespace
}  // namespace bb::game
