/*
 * Drives the player's rule handler through a run and checks what each rule changes elsewhere:
 * size, speed, body modes, mesh weights, camera, coins, followers and the journal of effects. A
 * contact with a character either knocks it away and grows the player or kills the player, and an
 * obstacle shrinks the player or kills at the minimum size. Most tests use the fully wired player
 * from the shared scene, while the last one builds a bare player to see how the handler copes
 * without its partners. The journal gathers entries as the rules run, so tests clear it just
 * before the step they measure.
 */
#include "tests/src/gameplay/GameplayFixture.h"

#include <cmath>

#include "engine/core/runtime/Log.h"
#include "engine/ui/UiGroup.h"
#include "src/gameplay/finale/SliderLevelValue.h"
#include "src/shared/Tags.h"

namespace bb::game::testing {
namespace {

using State = PlayerState;
using Anim = PlayerAnimator::CharacterAnimState;

// Adds nothing to the shared scene; it gives these tests their own suite name.
class Player : public PlayScene {};

// 40 is the punch force before any character has charged it, and the starting point for the sums
// in the punch test below.
TEST_F(Player, FreshPlayerIdlesAsAnAnimatedBody) {
    EXPECT_EQ(gm->characterState(), State::Idling);
    EXPECT_EQ(gm->playerCurrentSize(), 1);
    EXPECT_EQ(gm->currentEndForce(), 40);
    EXPECT_EQ(animator->currentAnimState(), Anim::Idle);
    ASSERT_EQ(gm->ragdollBodies().size(), 3u);
    for (RigidBody* rb : bodies) EXPECT_TRUE(rb->IsKinematic());
    // Creation leaves the authored presentation alone.
    EXPECT_EQ(player->GetTransform().LocalScale(), glm::vec3(1));
    EXPECT_EQ(framing->cameraDistance, FollowFraming().cameraDistance);
}

// The bar starts at alpha 0 and is never handed to the handler, so the final check shows that
// starting the run finds the bar and reveals it.
TEST_F(Player, BeginMovingStartsTheRun) {
    Frames(1);
    SceneObject& bar = Ctx().world.CreateObject("progress bar");
    UiGroup& group = bar.AddComponent<UiGroup>();
    group.SetAlpha(0);
    bar.AddComponent<SliderLevelValue>().sliderAlpha = &group;
    gm->BeginMoving();
    EXPECT_EQ(gm->characterState(), State::Moving);
    EXPECT_EQ(animator->currentAnimState(), Anim::Running);
    EXPECT_TRUE(inputManager->active());
    EXPECT_EQ(GameStatesManager::GetCurrentState(), GameStates::inGame);
    EXPECT_EQ(group.Alpha(), 1.0f);
}

// Entering Ragdolling frees all the bodies, and going back to Moving makes them kinematic again.
// Only the second body gets the push, along negative z: a force of 5 gives it -5 while the first
// stays at 0.
TEST_F(Player, RagdollSwitchesEveryBodyAndPushesTheSecondBack) {
    const struct {
        float force;
        float wantVz;
    } cases[] = {{0, 0}, {5, -5}};
    for (const auto& c : cases) {
        settings.RagdollForce = c.force;
        gm->SetCharacterState(State::Ragdolling);
        for (RigidBody* rb : bodies) EXPECT_FALSE(rb->IsKinematic());
        EXPECT_NEAR(bodies[1]->Velocity().z, c.wantVz, 1e-4) << c.force;
        EXPECT_NEAR(bodies[0]->Velocity().z, 0, 1e-4);
        gm->SetCharacterState(State::Moving);
        for (RigidBody* rb : bodies) EXPECT_TRUE(rb->IsKinematic());
        // The body is made dynamic just for the reset and then returned to the kinematic mode that
        // Moving left it in. A leftover velocity would otherwise blur the next reading.
        bodies[1]->SetKinematic(false);
        bodies[1]->SetVelocity(glm::vec3(0));  // at rest for the next case
        bodies[1]->SetKinematic(true);
    }
}

// Ending stops the forward run without turning the player into a ragdoll: z stays the same over
// five frames although the run had begun.
TEST_F(Player, EndingChangesNoBodyMode) {
    gm->BeginMoving();
    gm->SetCharacterState(State::Ending);
    for (RigidBody* rb : bodies) EXPECT_TRUE(rb->IsKinematic());
    const float z = player->GetTransform().Position().z;
    Frames(5);
    EXPECT_EQ(player->GetTransform().Position().z, z);
}

// The bump rules against one crowd character, with the defaults' presentation numbers.
TEST_F(Player, BumpRules) {
    const struct {
        const char* name;
        int obstaclesFirst;  // bumps taken to grow before the contact (each +0.25)
        // Added to a base size of 1, so 0.5 makes a character of 1.5. That beats a player of 1.25,
        // but a player grown twice to 1.5 is its equal and knocks it over.
        float npcAdd;
        bool dies;
        // All three follow the size the player ends with. The weight is 40 + 30 * (size - 1) and
        // the camera distance (140 + 20 * (size - 1)) / 12, so 1.25 gives 47.5 and 145/12, and 3
        // gives 100 and 15. A fatal contact leaves the size as it was.
        float size, weight, camera;
    } cases[] = {
        {"equal sizes knock", 0, 0.0f, false, 1.25f, 47.5f, 145.0f / 12},
        {"larger kills", 1, 0.5f, true, 1.25f, 47.5f, 145.0f / 12},
        {"equal after growing", 2, 0.5f, false, 1.75f, 62.5f, 155.0f / 12},
        {"at the maximum stays", 8, 0.0f, false, 3.0f, 100.0f, 15.0f},
    };
    // Each case starts from a new context, since size, coins and death would carry over. The list
    // of bodies is emptied first so that it holds only those of the new player.
    for (const auto& c : cases) {
        ResetContext();
        bodies.clear();
        SetUp();
        Frames(1);
        gm->BeginMoving();
        for (int i = 0; i < c.obstaclesFirst; ++i) gm->ProcessNPCBump(MakeNpc("grow", 50, 0, 0));
        // Read after the growing bumps, which pay coins and followers too, so the checks below see
        // the one contact alone.
        const int coins = points->currentCoins(), followers = points->totalFollowers();
        Journal().clear();
        BumpableNPC& npc = MakeNpc("npc", 1, 2, c.npcAdd);
        gm->ProcessNPCBump(npc);
        EXPECT_EQ(gm->characterState() == State::Dead, c.dies) << c.name;
        EXPECT_EQ(npc.hitAlready(), !c.dies) << c.name;
        EXPECT_FLOAT_EQ(gm->playerCurrentSize(), c.size) << c.name;
        EXPECT_FLOAT_EQ(meshes[0]->GetBlendShapeWeight(0), c.weight) << c.name;
        EXPECT_FLOAT_EQ(meshes[1]->GetBlendShapeWeight(0), c.weight) << c.name;
        EXPECT_EQ(player->GetTransform().LocalScale(), glm::vec3(c.size)) << c.name;
        if (c.dies) {
            // The one that caught the player cheers, and the camera goes over to it, a little farther off.
            EXPECT_TRUE(npc.gloating()) << c.name;
            EXPECT_EQ(StateOf(npc), "cheer") << c.name;
            EXPECT_EQ(vcam->Follow(), &npc.Object()) << c.name;
            EXPECT_FLOAT_EQ(framing->cameraDistance, c.camera * GameMechanicHandler::kCaughtFarther) << c.name;
            EXPECT_EQ(points->currentCoins(), 0) << c.name;
            EXPECT_EQ(points->totalFollowers(), followers) << c.name;
            EXPECT_EQ(Journal(), (std::vector<std::string>{"player:death", "player:caught"})) << c.name;
        } else {
            EXPECT_FLOAT_EQ(framing->cameraDistance, c.camera) << c.name;
            EXPECT_EQ(points->currentCoins(), coins + 1) << c.name;
            EXPECT_EQ(points->totalFollowers(), followers + 1) << c.name;
            EXPECT_EQ(Journal(), (std::vector<std::string>{"player:bump +", "npc:PlayerHit"})) << c.name;
        }
    }
}

// Starting the run uses the plain forward speed of 10. The size term enters with the first change
// of size: at 1.25 it adds 4 * 1.25 * 0.25 = 1.25, giving 11.25.
TEST_F(Player, SpeedFollowsTheSize) {
    settings.forwardSpeedSizeMult = 0.25f;
    gm->BeginMoving();
    EXPECT_EQ(controller->currentZSpeed(), 10);  // forwardSpeed until the first change
    gm->ProcessNPCBump(MakeNpc("a", 1, 0, 0));
    EXPECT_FLOAT_EQ(controller->currentZSpeed(), 10 + 4 * 1.25f * 0.25f);
}

// The mark left by the first hit blocks the second: the size rises once to 1.25, one follower is
// gained, and the death event has a single listener.
TEST_F(Player, SecondTouchOfTheSameCharacterDoesNothing) {
    gm->BeginMoving();
    BumpableNPC& npc = MakeNpc("npc", 1, 0, 0);
    gm->ProcessNPCBump(npc);
    gm->ProcessNPCBump(npc);
    EXPECT_FLOAT_EQ(gm->playerCurrentSize(), 1.25f);
    EXPECT_EQ(points->totalFollowers(), 1);
    EXPECT_EQ(gm->onPlayerDie().Count(), 1u);
}

// The sideways push depends on which side of the player the character stands: x 1 is thrown right
// and x -1 left. A character exactly in line goes left. With a force of 2 the upward speed is 2
// and the forward speed 4.
TEST_F(Player, KnockedCharacterFliesAwayFromThePlayersSide) {
    settings.NPCRagdollForce = 2;
    const struct {
        float npcX;
        float wantVx;
    } cases[] = {{1, 2}, {-1, -2}, {0, -2}};
    for (const auto& c : cases) {
        BumpableNPC& npc = MakeNpc("npc", c.npcX, 3, 0);
        gm->ProcessNPCBump(npc);
        const RigidBody* hips = npc.Object().FindChild("Hips")->GetComponent<RigidBody>();
        EXPECT_NEAR(hips->Velocity().x, c.wantVx, 1e-4) << c.npcX;
        EXPECT_NEAR(hips->Velocity().y, 2, 1e-4);
        EXPECT_NEAR(hips->Velocity().z, 4, 1e-4);
        EXPECT_EQ(npc.aggressor().Get(), player);
    }
}

// Each character with the final tag adds 40 to the starting force of 40, so three give 160, and
// each raises the score multiplier by one. The untagged fourth changes neither.
TEST_F(Player, FinalSmallCharactersChargeThePunch) {
    for (int i = 0; i < 3; ++i) gm->ProcessNPCBump(MakeNpc("small", 1, float(i), 0, tags::kFinalSmallNPC));
    gm->ProcessNPCBump(MakeNpc("plain", 1, 5, 0));
    EXPECT_EQ(gm->currentEndForce(), 160);
    EXPECT_EQ(points->currentScoreMult(), 3);
    // The gauge and the launch are the finale's tests (tests/src/gameplay/finale).
    gm->ProcessFinalPunch();
    EXPECT_EQ(gm->characterState(), State::Ending);
    EXPECT_EQ(animator->currentAnimState(), Anim::CustomControl);
}

TEST_F(Player, ObstacleRules) {
    gm->BeginMoving();
    gm->ProcessNPCBump(MakeNpc("a", 1, 0, 0));  // size 1.25
    const int coins = points->currentCoins();
    Journal().clear();
    // A hit takes off more than the 0.25 the player has gained, so the size stops at the minimum
    // of 1 instead of falling below it. The mesh weight and camera distance go back to their
    // values for size 1.
    gm->ProcessObstacleBump();
    EXPECT_FLOAT_EQ(gm->playerCurrentSize(), 1);
    EXPECT_EQ(points->currentCoins(), coins + 5);
    EXPECT_FLOAT_EQ(meshes[0]->GetBlendShapeWeight(0), 40);
    EXPECT_FLOAT_EQ(framing->cameraDistance, 35.0f / 3);
    EXPECT_EQ(Journal(), std::vector<std::string>{"player:bump -"});
    // At exactly the minimum the next one kills: no points, no "bump -".
    gm->ProcessObstacleBump();
    EXPECT_EQ(gm->characterState(), State::Dead);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"player:bump -", "player:death"}));
    EXPECT_EQ(points->currentCoins(), 0);
    // Dead: ignored.
    gm->ProcessObstacleBump();
    EXPECT_EQ(Journal().size(), 2u);
}

// Four bumps bring the size to 2, and a loss of 5 would make it -3, yet the player lives at size
// 1. Death depends on the size before the hit, not on how much the hit takes.
TEST_F(Player, ObstacleAboveTheMinimumNeverKills) {
    settings.playerSizeLessIncrement = 5;
    for (int i = 0; i < 4; ++i) gm->ProcessNPCBump(MakeNpc("a", 1, float(i), 0));
    gm->ProcessObstacleBump();
    EXPECT_NE(gm->characterState(), State::Dead);
    EXPECT_FLOAT_EQ(gm->playerCurrentSize(), 1);
}

// The order is the death effect, then the listeners in the order they subscribed, then the zeroing
// of the coins. Listeners can therefore still read the 7 coins, and they are handed the transform
// of the Spine rather than of the player's root.
TEST_F(Player, DeathNotifiesInOrderThenEndsTheRunAsALoss) {
    Frames(1);
    gm->BeginMoving();
    points->ChangePoints(7);
    std::vector<bool> results;
    GameStatesManager::onGameOver().Subscribe(this, "over", [&](bool w) { results.push_back(w); });
    std::vector<std::string> heard;
    for (const char* who : {"A", "B"})
        gm->onPlayerDie().Subscribe(who, "t", [&, who](Transform& t) {
            heard.push_back(std::string(who) + ":" + t.Object().Name());
            // The death effect has fired, the counter is not zeroed yet.
            EXPECT_EQ(Journal().back(), "player:death");
            EXPECT_EQ(points->currentCoins(), 7);
        });
    gm->ProcessNPCBump(MakeNpc("big", 1, 0, 2));
    EXPECT_EQ(heard, (std::vector<std::string>{"A:Spine", "B:Spine"}));
    EXPECT_EQ(points->currentCoins(), 0);
    for (RigidBody* rb : bodies) EXPECT_FALSE(rb->IsKinematic());
    // The loss is not announced at once: nothing is heard for 59 frames, and the sixtieth brings a
    // single result of false.
    Frames(59);
    EXPECT_TRUE(results.empty());
    Frames(1);
    EXPECT_EQ(results, std::vector<bool>{false});
}

// Only x is moved, from 3 to 0 within 19 frames; z stays at 5 because the run has not been
// started. The forward speed changes to 8 immediately.
TEST_F(Player, CenteringSlidesToTheMiddle) {
    player->GetTransform().SetLocalPosition({3, 0, 5});
    gm->CenterForEnd();
    EXPECT_EQ(controller->currentZSpeed(), 8);
    Frames(19);
    EXPECT_NEAR(player->GetTransform().LocalPosition().x, 0, 1e-5);
    EXPECT_EQ(player->GetTransform().LocalPosition().z, 5);
}

// A player built without the pieces the rules need says so once and keeps playing.
TEST(BrokenPlayer, MissingCollaboratorsAreReportedOnce) {
    // The settings are shared before the handler is added, since this test has no fixture to do
    // it. The log capture must also come first, because the missing bodies are reported while the
    // component is being added.
    GameSettings settings;
    ShareSettings(settings);
    LogCapture log;
    SceneObject& p = Ctx().world.CreateObject("lonely");
    GameMechanicHandler& gm = p.AddComponent<GameMechanicHandler>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "three rigid bodies"));
    gm.BeginMoving();
    gm.ProcessObstacleBump();  // at the minimum: dies without a body, a run starter or points
    EXPECT_EQ(gm.characterState(), PlayerState::Dead);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "LevelStarter"));
    const int errors = log.Count(LogLevel::Error);
    // Putting the player back to Moving lets the same fatal hit run again with the same pieces
    // missing. The unchanged error count shows that the reports are not repeated.
    gm.SetCharacterState(PlayerState::Moving);
    gm.ProcessObstacleBump();
    EXPECT_EQ(log.Count(LogLevel::Error), errors);
}

}  // namespace
}  // namespace bb::game::testing
