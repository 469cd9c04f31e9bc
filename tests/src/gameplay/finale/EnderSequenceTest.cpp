/*
 * Drives the level's end through the scene built by FinaleScene: crossing the line, charging the
 * punch, taking over from the player, failing, and launching the final NPC. Tests call the ender,
 * the gauge or the game manager directly, step frames, and then read the result from three shared
 * places: the finale flags in RunState, the journal that the effect probe writes, and the scene's
 * own components. Waits are counted in frames at 60 a second, so a delay of 0.3 s is 18 frames.
 */
#include "tests/src/gameplay/finale/FinaleFixture.h"

#include <string>
#include <vector>

#include "engine/core/runtime/LogCapture.h"
#include "src/gameplay/run/RunState.h"

namespace bb::game::testing {
namespace {

using State = PlayerState;

class Finale : public FinaleScene {
protected:
    // Knocks n crowd characters tagged for the finale, gap frames apart.
    void BumpFinalSmall(int n, int gap = 2) {
        for (int i = 0; i < n; ++i) {
            gm->ProcessNPCBump(MakeNpc("small " + std::to_string(i), 1, 5, 0, tags::kFinalSmallNPC));
            // Both readings are taken before any frame runs, so they hold the label set within the
            // bump itself and the scale from which the new jump starts.
            labels.push_back(gaugeText->Text());
            scaleAtJump.push_back(gaugeBox->GetTransform().LocalScale().x);
            Frames(gap);
        }
    }
    // One entry per bump, appended across calls, so three calls of one bump each fill three
    // entries.
    std::vector<std::string> labels;
    std::vector<float> scaleAtJump;
};

TEST_F(Finale, NextLevelsSequenceClearsTheRunFlagsButNotTheWin) {
    Frames(1);
    ender->PassedLine();
    ender->BeginEnd();
    // Set by hand, since no landing takes place here; it is the one flag that must outlive the
    // change of sequence.
    RunState::Get().finale.ended = true;
    ASSERT_TRUE(RunState::Get().finale.atEnd && RunState::Get().finale.endBegan);
    // The next level brings its own sequence.
    Ctx().world.Destroy(ender->Object());
    // No frame runs before the checks, so the flags must be clear as soon as the new component has
    // been added.
    SceneObject& next = Ctx().world.CreateObject("next ender");
    next.AddComponent<LevelEnderSequence>();
    EXPECT_FALSE(RunState::Get().finale.atEnd);
    EXPECT_FALSE(RunState::Get().finale.endBegan);
    EXPECT_TRUE(RunState::Get().finale.ended);
}

TEST_F(Finale, GaugeSlidesInAndOut) {
    Frames(2);
    EXPECT_EQ(gaugeBox->AnchoredPosition().x, gauge->hiddenX);
    EXPECT_EQ(gaugeText->Text(), "x0");
    ender->PassedLine();
    EXPECT_TRUE(RunState::Get().finale.atEnd);
    Frames(19);  // 0.3 s and a frame
    EXPECT_FLOAT_EQ(gaugeBox->AnchoredPosition().x, gauge->shownX);
    ender->BeginPunch();
    // 13 frames are about 0.22 s, so the slide out must finish sooner than the 19 frames allowed
    // for the slide in.
    Frames(13);
    EXPECT_FLOAT_EQ(gaugeBox->AnchoredPosition().x, gauge->hiddenX);
}

TEST_F(Finale, EachFinalSmallNpcChargesThePunchAndJumpsTheGauge) {
    Frames(1);
    gm->BeginMoving();
    ender->PassedLine();
    // The second jump comes while the first still runs, the third once both are over.
    BumpFinalSmall(1, 2);
    // The box is off its rest size when the second bump comes, so a recorded scale of 1 for that
    // bump means the running jump was reset before the new one began.
    EXPECT_NE(gaugeBox->GetTransform().LocalScale().x, 1.0f);
    BumpFinalSmall(1, 20);
    BumpFinalSmall(1, 20);
    EXPECT_EQ(labels, (std::vector<std::string>{"x1", "x2", "x3"}));
    // Every jump starts from rest size, and a lone jump ends there.
    EXPECT_EQ(scaleAtJump, (std::vector<float>{1, 1, 1}));
    EXPECT_NEAR(gaugeBox->GetTransform().LocalScale().x, 1.0f, 1e-4);
    EXPECT_EQ(points->currentScoreMult(), 3);
    // Half of these 160 is the 80 that the punch test expects for its case of three bumps.
    EXPECT_EQ(gm->currentEndForce(), 160);
    // An ordinary crowd character charges nothing.
    gm->ProcessNPCBump(MakeNpc("plain", 1, 5, 0));
    EXPECT_EQ(gaugeText->Text(), "x3");
    EXPECT_EQ(gm->currentEndForce(), 160);
}

TEST_F(Finale, BeginEndTakesOverThePlayer) {
    Frames(1);
    gm->BeginMoving();
    // Off centre by 3, so that the pull back to x = 0 can be seen.
    player->GetTransform().SetLocalPosition({3, 0, 10});
    Frames(1);
    // Makes sure the later check sees a real switch and not a camera that was live all along.
    ASSERT_NE(VirtualCamera::Live(), finalCam);
    ender->BeginEnd();
    EXPECT_TRUE(RunState::Get().finale.endBegan);
    EXPECT_FALSE(inputManager->active());
    EXPECT_EQ(controller->currentZSpeed(), 8);
    EXPECT_EQ(VirtualCamera::Live(), finalCam);
    EXPECT_FALSE(slider->ActiveSelf());
    EXPECT_EQ(animator->currentAnimState(), PlayerAnimator::CharacterAnimState::CustomControl);
    Frames(18);  // 0.3 s
    EXPECT_NEAR(player->GetTransform().LocalPosition().x, 0.0f, 1e-4);
    EXPECT_GT(player->GetTransform().LocalPosition().z, 10.0f);  // still running in
}

TEST_F(Finale, HaltSetsEndingWhateverTheState) {
    // Both passes use one scene: the second moves the manager from Ending to Dead first, so an
    // earlier halt must not block a later one.
    for (State s : {State::Moving, State::Dead}) {
        gm->SetCharacterState(s);
        ender->HaltIfNotHalted();
        EXPECT_EQ(gm->characterState(), State::Ending);
    }
}

TEST_F(Finale, FailedFinaleLosesAfterItsDelay) {
    Frames(1);
    std::vector<bool> results;
    GameStatesManager::onGameOver().Subscribe(this, "over", [&](bool w) { results.push_back(w); });
    ender->EndLevelFail();
    EXPECT_FALSE(slider->ActiveSelf());
    // The fixture's failWaterScreenDelay of 2 s is 120 frames: nothing may arrive by 119, and the
    // loss comes on the next one.
    Frames(119);
    EXPECT_TRUE(results.empty());
    Frames(1);
    EXPECT_EQ(results, std::vector<bool>{false});
}

// The forward push is half the force times finalNPCForwardForceMult, and the body's mass of 2
// divides it again. Three bumps: 160 / 2 = 80, times 2 = 160, over mass 2 = 80 along z. The upward
// push of 160 is the same in both cases and gives 80 along y.
TEST_F(Finale, PunchLaunchesTheFinalNpcWithHalfTheCollectedForce) {
    const struct {
        int smalls;
        float wantForward;
    } cases[] = {{0, 20 * 2}, {3, 80 * 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.smalls);
        // The force grows with each bump, so each case needs a fresh scene; SetUp also replaces
        // the fixture's pointers into the old one.
        ResetContext();
        SetUp();
        Frames(1);
        gm->BeginMoving();
        BumpFinalSmall(c.smalls);
        // Emptied here so that the entry checked below can only come from the punch.
        Journal().clear();
        gm->ProcessFinalPunch();
        EXPECT_EQ(gm->characterState(), State::Ending);
        EXPECT_EQ(Journal(), std::vector<std::string>{"final npc:launch"});
        const glm::vec3 v = npcBodies[1]->Velocity();  // mass 2
        EXPECT_NEAR(v.x, 0, 1e-4);
        EXPECT_NEAR(v.y, 160 / 2.0f, 1e-3);
        EXPECT_NEAR(v.z, c.wantForward / 2.0f, 1e-3);
    }
}

TEST_F(Finale, FlyWithoutForceOnlyGoesLimp) {
    finalNpc->Fly(0);
    EXPECT_EQ(Journal(), std::vector<std::string>{"final npc:launch"});
    EXPECT_FALSE(finalNpc->Object().GetComponent<Animator>()->Enabled());
    EXPECT_EQ(npcBodies[1]->Velocity(), glm::vec3(0));
    // The anchor and the ignored arm keep their authored kinematic setting; the rest go limp.
    EXPECT_TRUE(npcBodies[0]->IsKinematic());
    EXPECT_FALSE(npcBodies[1]->IsKinematic());
    EXPECT_TRUE(npcBodies[2]->IsKinematic());
    EXPECT_FALSE(npcBodies[3]->IsKinematic());
}

TEST_F(Finale, FinalNpcStandsAngryUntilLaunched) {
    EXPECT_EQ(finalNpc->Object().GetComponent<Animator>()->CurrentStateName(0), FinalNPC::angryIdle);
    EXPECT_TRUE(finalNpc->Object().GetComponent<Animator>()->Enabled());
    // Hips and chest are built without a kinematic setting, so finding it here shows that the NPC
    // holds its own ragdoll still. Body 0 is left out because it was made kinematic by hand.
    for (size_t i = 1; i < npcBodies.size(); ++i) EXPECT_TRUE(npcBodies[i]->IsKinematic()) << i;
}

}  // namespace
}  // namespace bb::game::testing
