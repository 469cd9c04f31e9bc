// The end of the shipped first level, played headless with its real content
// and physics: the player is put just before the end line and runs straight
// down the centre. Knocking the centre's final small character throws the
// final character onto the meter path and wins; with none left to knock it
// falls short into the water and the run is lost. With the game's additions
// switched off the finale and the banking are the classic ones; switched on,
// a timing tap adds to the punch and the landed block multiplies the coins.
// Checked through the trace and the stored keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationSystem.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/LogCapture.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PrefsStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "src/gameplay/finale/PunchTiming.h"
#include "src/gameplay/player/GameMechanicHandler.h"
#include "src/phase/GameStatesManager.h"
#include "src/shared/GameConst.h"
#include "src/shared/Tags.h"
#include "tests/scenario/PlayLevel.h"
#include "tests/src/shared/SharedSettings.h"

namespace bb::game {
namespace {

struct Finale {
    std::vector<std::string> steps;  // finale ops (zones left out) and the game over, in order
    std::string landedOn;
    int winStingers = 0;                    // sounds of the win clip asked for during the run
    int storedHigh = -1, storedCoins = -1;  // -1: never written
};

// The shipped settings, with the finale's timing tap and the coin multiplier on or off.
const GameSettings& Settings(bool additions) {
    static GameSettings record;
    record = GameSettings::FromFile(ContentRoot() + "/GameSOs/Game Settings.json");
    record.finaleTimingInput = additions;
    record.landingMultipliesCoins = additions;
    record.coinShop = additions;
    return record;
}

// tapAfter: frames from the needle's start to a press of the space key; -1 for no tap.
Finale PlayTheEnd(bool keepFinalSmalls, bool additions = false, int tapAfter = -1) {
    // No sound manager in these scenes: each cue that is asked to play says
    // once, at debug, which clip it did not play. That is how the run's
    // sounds are counted here.
    LogCapture log;
    EngineLog().SetMinimumLevel(LogLevel::Debug);
    const std::string tracePath = ::testing::TempDir() + "finale_trace_" + std::to_string(::getpid()) + ".jsonl";
    Context& ctx = Ctx();
    EXPECT_TRUE(ctx.trace.Open(tracePath));
    testing::ShareSettings(Settings(additions));
    ScriptedInput& script = test::InstallPlaySystems(ctx);
    test::LoadLevelOverGameScene(ctx, "Level_1");
    for (int i = 0; i < 3; ++i) RunFrame(ctx, 1.0 / 60.0);
    if (!keepFinalSmalls)
        for (SceneObject* o : ctx.world.FindAllWithTag(tags::kFinalSmallNPC)) ctx.world.Destroy(*o);
    SceneObject* player = ctx.world.FindWithTag(tags::kPlayer);
    EXPECT_NE(player, nullptr);
    if (!player) return {};
    player->GetComponent<GameMechanicHandler>()->BeginMoving();
    // A few steps before the end line, wherever the level puts it.
    SceneObject* end = ctx.world.FindWithTag(tags::kEndLevelPoint);
    EXPECT_NE(end, nullptr);
    if (!end) return {};
    player->GetTransform().SetPosition({0, 0, end->GetTransform().Position().z - 8});
    bool tapped = false;
    for (int i = 0; i < 60 * 30; ++i) {
        RunFrame(ctx, 1.0 / 60.0);
        if (GameStatesManager::GetCurrentState() == GameStates::gameOver) break;
        const PunchTiming* timing = ctx.world.FindSingle<PunchTiming>();
        if (tapAfter >= 0 && !tapped && timing && timing->Sweeping()) {
            tapped = true;
            // The needle moved on the frame it started: frame F shows it after F frames.
            for (bool down : {true, false}) {
                ScriptedInput::Event press;
                press.frame = ctx.clock.FrameCount() + uint64_t(tapAfter) + (down ? 0 : 1);
                press.key = Key::Space;
                press.down = down;
                script.Add(press);
            }
        }
    }
    for (int i = 0; i < 30; ++i) RunFrame(ctx, 1.0 / 60.0);  // the game-over screen comes up
    ctx.trace.Close();
    Finale out;
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        const std::string kind = j.at("kind");
        if (kind == "finale" && j.at("op") != "zone") {
            std::string step = j.at("op");
            if (j.contains("label")) step.append(1, ' ').append(j.at("label").get<std::string>());
            if (j.contains("result")) step.append(1, ' ').append(j.at("result").get<std::string>());
            if (j.at("op") == "Coins")
                step +=
                    " " + std::to_string(j.at("earned").get<int>()) + " " + std::to_string(j.at("banked").get<int>());
            out.steps.push_back(step);
            if (j.at("op") == "Landed") out.landedOn = j.at("object");
        } else if (kind == "state" && j.at("state") == "gameOver") {
            out.steps.push_back(j.at("result") ? "won" : "lost");
        } else if (kind == "prefs" && j.at("op") == "set") {
            if (j.at("key") == GameConst::PREFS_CURRENT_HIGH_XP) out.storedHigh = j.at("value");
            if (j.at("key") == GameConst::PREFS_CURRENT_COINS) out.storedCoins = j.at("value");
        }
    }
    std::remove(tracePath.c_str());
    for (const LogCapture::Line& l : log.Lines())
        if (l.text.find("audio/win.ogg is not played") != std::string::npos) ++out.winStingers;
    return out;
}

TEST(FinaleRun, OneFinalSmallKnockedLandsOnThePathAndWins) {
    const Finale f = PlayTheEnd(true);
    EXPECT_EQ(f.steps, (std::vector<std::string>{"PassedLine", "GaugeIn", "GaugeJump x1", "BeginEnd", "BeginPunch",
                                                 "GaugeOut", "Fly", "Landed", "Zoom X 1.6", "won"}));
    EXPECT_EQ(f.landedOn, "Meter Block 7");
    // The landing has its own sound; the win screen's stinger is the one fanfare.
    EXPECT_EQ(f.winStingers, 1);
    // One knock: multiplier 1 times one follower, and its one point banked.
    EXPECT_EQ(f.storedHigh, 1);
    EXPECT_EQ(f.storedCoins, 1);
    EXPECT_EQ(Prefs().GetInt(GameConst::PREFS_CURRENT_HIGH_XP), 1);
}

TEST(FinaleRun, TheTimingTapAddsToThePunchAndTheLandedBlockMultipliesTheCoins) {
    const struct {
        int tapAfter;
        const char* tap;
        const char* zoom;
        int coins;  // one point earned, times the block
    } cases[] = {
        {15, "Tap perfect", "Zoom X 2.6", 2},  // the needle at the middle: +40, as a second small character
        {12, "Tap good", "Zoom X 2.1", 2},     // in the green: +20
        {2, "Tap miss", "Zoom X 1.6", 1},      // on the red: nothing
        {-1, "Tap none", "Zoom X 1.6", 1},     // no tap before the punch
    };
    for (const auto& c : cases) {
        ResetContext();
        const Finale f = PlayTheEnd(true, true, c.tapAfter);
        std::vector<std::string> steps{"PassedLine",
                                       "GaugeIn",
                                       "GaugeJump x1",
                                       "BeginEnd",
                                       "TimingStart",
                                       "BeginPunch",
                                       "GaugeOut",
                                       "Fly",
                                       "Landed",
                                       c.zoom,
                                       "Coins 1 " + std::to_string(c.coins),
                                       "won"};
        // A tap comes while the needle sweeps; without one, the punch closes the sweep.
        steps.insert(steps.begin() + (c.tapAfter >= 0 ? 5 : 7), c.tap);
        EXPECT_EQ(f.steps, steps) << c.tap;
        EXPECT_EQ(f.storedCoins, c.coins) << c.tap;
        // The score is still the multiplier times the followers.
        EXPECT_EQ(f.storedHigh, 1) << c.tap;
    }
}

TEST(FinaleRun, WithoutAChargeTheFinalNpcFallsShortAndTheRunIsLost) {
    const Finale f = PlayTheEnd(false);
    EXPECT_EQ(f.steps, (std::vector<std::string>{"PassedLine", "GaugeIn", "BeginEnd", "BeginPunch", "GaugeOut", "Fly",
                                                 "EndLevelFail", "lost"}));
    EXPECT_EQ(f.storedHigh, -1);
    EXPECT_EQ(f.storedCoins, -1);
}

}  // namespace
}  // namespace bb::game
