// The meter path: built one block per frame from the real block template,
// values from a running single-precision sum, the end wall, the tints, and
// the landing that wins the level exactly once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/core/runtime/LogCapture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/FollowFraming.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/WorldText.h"
#include "src/flow/LevelStarter.h"
#include "src/gameplay/finale/FinalNPCTriggerLock.h"
#include "src/gameplay/finale/LevelEnderSequence.h"
#include "src/gameplay/finale/MeterBlock.h"
#include "src/gameplay/finale/MeterBlockPrepper.h"
#include "src/gameplay/player/PointsManager.h"
#include "src/gameplay/run/RunState.h"
#include "src/phase/GameStatesManager.h"
#include "src/shared/GameSettings.h"
#include "tests/src/shared/SharedSettings.h"

namespace bb::game {
namespace {

// SetUp turns this into the mask bit 1 << 11, so a collider on another layer, such as 8, is no
// final NPC to the blocks.
constexpr int kFinalNpcLayer = 11;

// Holds a meter path without the play scene around it. The order is SetUp, then any change to the
// settings, then Build, then enough frames for the path to grow. The default settings make 41
// blocks at one a frame, so the tests that need the whole path run 45.
class MeterPath : public ::testing::Test {
protected:
    void SetUp() override {
        settings.maxMeter = 5;
        settings.meterIterations = 0.1f;
        settings.minColor = {0.2f, 0.6f, 1.0f, 1.0f};
        // The half alpha is there to be ignored: the tint test expects full alpha on the last
        // block too.
        settings.maxColor = {1.0f, 0.2f, 0.2f, 0.5f};
        settings.finalNPCMask = 1 << kFinalNpcLayer;
        // This delay of 1 s and winScreenDelay of 2 s put the win 60 + 120 = 180 frames after the
        // landing.
        settings.winScoreMoveDelay = 1;
        settings.winCameraMultStareZoom = 18;
        settings.winScreenDelay = 2;
        // Tests change the settings after this call and before Build, and the prepper must still
        // see those changes.
        testing::ShareSettings(settings);
        InstallPhysics(Ctx());
        InstallTweens(Ctx());
    }

    // The prepper, its path and punch camera; the run's managers when asked.
    void Build(bool managers = false) {
        World& w = Ctx().world;
        // Needed only by the tests that land on a block, where the run's state and its game-over
        // event matter.
        if (managers) {
            SceneObject& m = w.CreateObject("managers");
            m.AddComponent<GameStatesManager>();
            m.AddComponent<PointsManager>();
            m.AddComponent<LevelStarter>();
        }
        SceneObject& camObj = w.CreateObject("punch cam");
        cam = &camObj.AddComponent<VirtualCamera>();
        framing = &camObj.AddComponent<FollowFraming>();
        path = &w.CreateObject("path");
        SceneObject& root = w.CreateObject("meter");
        w.BeginBuild();
        prepper = &root.AddComponent<MeterBlockPrepper>();
        prepper->meterBlockTemplate = "templates/Meter Block";
        // The path is an object of its own, apart from the prepper, so its children are the blocks
        // and nothing else.
        prepper->meterPath = path;
        prepper->punchCam = cam;
        w.EndBuild({&root});
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) RunFrame(Ctx(), dt);
    }
    // In the order they were built. Each child of the path is a container with the MeterBlock
    // somewhere below it, hence the search through the tree.
    std::vector<MeterBlock*> Blocks() const {
        std::vector<MeterBlock*> out;
        for (SceneObject* c : path->Children()) out.push_back(c->ComponentInTree<MeterBlock>());
        return out;
    }
    // The end wall is a sibling of the block's object, so it is reached through their common
    // parent.
    static bool WallOn(const MeterBlock& b) {
        return b.Object().Parent()->FindChild("End Wall")->GetComponent<BoxCollider>()->Enabled();
    }
    static SceneObject& Container(const MeterBlock& b) { return *b.Object().Parent(); }

    // A collider of the final NPC on the given layer, with its lock.
    Collider& Lander(int layer, bool withLock = true) {
        SceneObject& o = Ctx().world.CreateObject("lander");
        o.SetLayer(layer);
        Collider& c = o.AddComponent<SphereCollider>();
        c.SetTrigger(true);
        // A collider on the right layer but without this lock is turned away with an error instead
        // of landing.
        if (withLock) o.AddComponent<FinalNPCTriggerLock>();
        return c;
    }

    GameSettings settings;
    VirtualCamera* cam = nullptr;
    FollowFraming* framing = nullptr;
    SceneObject* path = nullptr;
    MeterBlockPrepper* prepper = nullptr;
};

// Blocks are made while the sum is below maxMeter. Forty steps of 0.1f from 1 end just under 5, so
// a 41st block is made and its value rounds to 5. Steps of 0.5 are exact: the sum hits 5 itself
// after 4.5, so the path stops at 8 blocks and none gets the wall, which belongs to a block
// showing the maximum.
TEST_F(MeterPath, BlocksCountUpByTheStepFromARunningFloatSum) {
    const struct {
        float step;
        size_t count;
        std::vector<std::string> someLabels;  // first ones, then the last
        bool lastHasWall;
    } cases[] = {
        {0.1f, 41, {"X 1", "X 1.1", "X 1.2", "X 5"}, true},
        {0.2f, 21, {"X 1", "X 1.2", "X 1.4", "X 5"}, true},
        {0.5f, 8, {"X 1", "X 1.5", "X 2", "X 4.5"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        ResetContext();
        SetUp();
        // Must follow SetUp, which writes the default step back.
        settings.meterIterations = c.step;
        Build();
        // One block a frame: complete in the frame that makes the last one.
        Frames(int(c.count) - 1);
        EXPECT_EQ(path->Children().size(), c.count - 1);
        // One frame for the last block and two more to show that nothing is added after it.
        Frames(3);
        const auto blocks = Blocks();
        ASSERT_EQ(blocks.size(), c.count);
        // Stops short of the final label, which belongs to the last block and not to the next one
        // in line.
        for (size_t i = 0; i + 1 < c.someLabels.size(); ++i)
            EXPECT_EQ(blocks[i]->multDisplay.Get()->Text(), c.someLabels[i]);
        EXPECT_EQ(blocks.back()->multDisplay.Get()->Text(), c.someLabels.back());
        int walls = 0;
        for (MeterBlock* b : blocks) walls += WallOn(*b);
        EXPECT_EQ(walls, c.lastHasWall ? 1 : 0);
        EXPECT_EQ(WallOn(*blocks.back()), c.lastHasWall);
    }
}

TEST_F(MeterPath, QuarterStepsRoundHalvesToEven) {
    settings.meterIterations = 0.25f;
    Build();
    Frames(20);
    std::vector<float> values;
    for (MeterBlock* b : Blocks()) values.push_back(b->multValue());
    EXPECT_EQ(values,
              (std::vector<float>{1, 1.2f, 1.5f, 1.8f, 2, 2.2f, 2.5f, 2.8f, 3, 3.2f, 3.5f, 3.8f, 4, 4.2f, 4.5f, 4.8f}));
}

TEST_F(MeterPath, NoStepOrNoRangeBuildsNothing) {
    // A step of zero or less would never bring the sum to the top, and a top of 1 leaves no room
    // above the starting value.
    for (const auto& [top, step] : {std::pair{5, 0.0f}, {5, -0.1f}, {1, 0.1f}}) {
        ResetContext();
        SetUp();
        settings.maxMeter = top;
        settings.meterIterations = step;
        LogCapture log;
        Build();
        Frames(5);
        EXPECT_TRUE(path->Children().empty()) << top << " " << step;
    }
}

// The blend factor is the block's sum over maxMeter. For the first block that is 1 / 5 = 0.2,
// which gives red 0.36, green 0.52 and blue 0.84.
TEST_F(MeterPath, TintRunsFromAFifthOfTheWayToNearlyTheTopColour) {
    settings.maxMeter = 5;
    Build();
    Frames(45);
    const auto blocks = Blocks();
    // The renderer sits above the block's object in the tree, so it is looked for among the
    // ancestors.
    auto colour = [](const MeterBlock* b) { return b->Object().ComponentInAncestors<MeshRenderer>()->GetColor(); };
    const glm::vec4 first = colour(blocks.front()), last = colour(blocks.back());
    // f = 1/5 at the first block; the last block's sum lies just below 5.
    EXPECT_NEAR(first.r, 0.2f + 0.8f * 0.2f, 1e-5);
    EXPECT_NEAR(first.g, 0.6f - 0.4f * 0.2f, 1e-5);
    EXPECT_NEAR(first.b, 1.0f - 0.8f * 0.2f, 1e-5);
    EXPECT_NEAR(last.r, 1.0f, 1e-4);
    EXPECT_NEAR(last.g, 0.2f, 1e-4);
    // The last label reads 5, which would give full red; staying below it shows that the tint uses
    // the raw sum and not the rounded value.
    EXPECT_LT(last.r, 1.0f);
    // Alpha is always full, whatever the settings' colours say.
    EXPECT_EQ(first.a, 1.0f);
    EXPECT_EQ(last.a, 1.0f);
    // Each block holds its own colour.
    EXPECT_NE(colour(blocks[1]), colour(blocks[2]));
}

TEST_F(MeterPath, OnlyTheFirstBlockLandedOnCounts) {
    Build(true);
    Frames(45);
    const auto blocks = Blocks();
    Collider& lander = Lander(kFinalNpcLayer);
    // Counts the enabled stoppers of a block: none before a landing, both on the block landed on,
    // and still none on its neighbour.
    const auto stoppersOn = [](const MeterBlock& b) {
        int on = 0;
        for (const auto& s : b.stoppers) on += s.Get()->Enabled();
        return on;
    };
    EXPECT_EQ(stoppersOn(*blocks[2]), 0);
    blocks[2]->OnTriggerEnter(lander);
    // The same body touches the next block with no frame in between, as when it overlaps two at
    // once. The first landing has closed its lock, so this one must change nothing.
    blocks[3]->OnTriggerEnter(lander);
    EXPECT_TRUE(RunState::Get().finale.ended);
    EXPECT_TRUE(lander.Object().GetComponent<FinalNPCTriggerLock>()->locked());
    EXPECT_EQ(stoppersOn(*blocks[2]), 2);
    EXPECT_EQ(stoppersOn(*blocks[3]), 0);
    Frames(60);
    // The block landed on sinks by 0.15 and has settled within the second; its neighbour must not
    // have moved at all.
    EXPECT_NEAR(Container(*blocks[2]).GetTransform().LocalPosition().y, -0.15f, 1e-4);
    EXPECT_EQ(Container(*blocks[3]).GetTransform().LocalPosition().y, 0.0f);
}

TEST_F(MeterPath, OtherLayersAndUnlockedCollidersLandNowhere) {
    Build(true);
    Frames(45);
    MeterBlock& block = *Blocks()[4];
    Collider& player = Lander(8);
    block.OnTriggerEnter(player);
    EXPECT_FALSE(player.Object().GetComponent<FinalNPCTriggerLock>()->locked());
    LogCapture log;
    Collider& unlocked = Lander(kFinalNpcLayer, false);
    block.OnTriggerEnter(unlocked);
    // Repeated to show that the error is logged once and not for each contact.
    block.OnTriggerEnter(unlocked);
    EXPECT_FALSE(RunState::Get().finale.ended);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // Longer than the 180 frames a real landing takes to win, so a win that was wrongly started
    // would show by now.
    Frames(200);
    EXPECT_EQ(GameStatesManager::GetCurrentState(), GameStates::homeScreen);
}

TEST_F(MeterPath, LandingZoomsToTheLabelThenWins) {
    Build(true);
    Frames(45);
    std::vector<bool> results;
    // Collects every result, so comparing the list with a single true also checks that the level
    // is won just once.
    GameStatesManager::onGameOver().Subscribe(this, "over", [&](bool w) { results.push_back(w); });
    MeterBlock& block = *Blocks()[7];
    // A value unlike the 18 of winCameraMultStareZoom, so that the test can tell the zoom before
    // the delay from the one after it.
    framing->cameraDistance = 9;
    block.OnTriggerEnter(Lander(kFinalNpcLayer));
    Frames(59);  // 0.983 s
    EXPECT_EQ(framing->cameraDistance, 9.0f);
    EXPECT_EQ(cam->Follow(), nullptr);
    WorldText& label = *block.multDisplay.Get();
    // Size and height are read before the camera turns, because the label grows and rises from
    // then on and the checks below are relative to its starting state.
    const float size = label.fontSize;
    const float y = label.Object().GetTransform().LocalPosition().y;
    Frames(1);  // 1 s: the camera turns to the label
    EXPECT_EQ(framing->cameraDistance, 18.0f);
    EXPECT_EQ(cam->Follow(), &label.Object());
    // The result stands out: gold, then twice the size, lifted over the body on the block.
    EXPECT_EQ(label.color, MeterBlock::kLandedLabelColor);
    EXPECT_EQ(Blocks()[6]->multDisplay.Get()->color, glm::vec4(1.0f)) << "only the block landed on";
    Frames(40);
    EXPECT_NEAR(label.fontSize, 2.0f * size, 1e-4);
    EXPECT_NEAR(label.Object().GetTransform().LocalPosition().y, y + MeterBlock::kLandedLabelLift, 1e-4);
    // With the 40 frames before, this makes 119 since the camera turned, one short of the 2 s
    // winScreenDelay.
    Frames(79);
    EXPECT_TRUE(results.empty());
    Frames(1);  // 2 s later: won
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_NEAR(block.multDisplay.Get()->Object().GetTransform().LocalPosition().x, 1.0f, 1e-4);
}

}  // namespace
}  // namespace bb::game
