#include "tests/src/gameplay/GameplayFixture.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/render/ViewVolume.h"

#include "src/gameplay/finale/LevelEnderSequence.h"
#include "src/gameplay/run/RunState.h"

namespace bb::game::testing {
namespace {

class Crowd : public PlayScene {};

// Looks up the marker by the name MakeNpc gives it.
bool MarkerOn(const BumpableNPC& npc) { return npc.Object().FindChild("danger")->ActiveSelf(); }
// In these tests shape 0 follows the size and shape 1 the angry mood.
float Shape(const BumpableNPC& npc, int i) {
    return npc.Object().FindChild("mesh")->GetComponent<SkinnedMesh>()->GetBlendShapeWeight(i);
}

TEST_F(Crowd, SizeShowsInScaleAndBodyShape) {
    const struct {
        float add;
        float size, shape0;
    } cases[] = {{0, 1, 0}, {0.5f, 1.5f, 100}, {3, 4, 100}};
    // The body shape is full at size 1.5 and stays at 100 for size 4, while the scale goes on
    // growing.
    for (const auto& c : cases) {
        BumpableNPC& npc = MakeNpc("npc", 0, 5, c.add);
        // No frame has run, so these values must come from the creation step.
        EXPECT_EQ(npc.npcSize(), c.size);
        EXPECT_EQ(npc.GetTransform().LocalScale(), glm::vec3(c.size));
        EXPECT_EQ(Shape(npc, 0), c.shape0);
        EXPECT_EQ(Shape(npc, 1), 0);
        EXPECT_FALSE(MarkerOn(npc));
    }
}

TEST_F(Crowd, MoodFollowsTheSizesAndIsAppliedOnlyOnChange) {
    gm->ProcessNPCBump(MakeNpc("food", 50, 0, 0));  // player 1.25
    BumpableNPC& npc = MakeNpc("npc", 0, 5, 0.5f);
    EXPECT_EQ(npc.currentMode(), BumpableNPC::Mode::Happy);  // a new character starts happy
    Frames(1);
    // The character's 1.5 is more than the player's 1.25, so it turns angry.
    EXPECT_EQ(npc.currentMode(), BumpableNPC::Mode::Angry);
    EXPECT_TRUE(MarkerOn(npc));
    EXPECT_EQ(Shape(npc, 1), 100);
    EXPECT_EQ(StateOf(npc), "angryIdle");
    // While the mode holds nothing is replayed.
    npc.Object().GetComponent<Animator>()->Play("chase");
    Frames(3);
    // If the mood were applied on each frame, angryIdle would be back by now.
    EXPECT_EQ(StateOf(npc), "chase");
    gm->ProcessNPCBump(MakeNpc("food2", 50, 1, 0));  // player 1.5: equal counts as happy
    Frames(1);
    EXPECT_EQ(npc.currentMode(), BumpableNPC::Mode::Happy);
    EXPECT_FALSE(MarkerOn(npc));
    EXPECT_EQ(Shape(npc, 1), 0);
    // Either idle state may be chosen, so both are accepted.
    EXPECT_TRUE(StateOf(npc) == "idle1" || StateOf(npc) == "idle2") << StateOf(npc);
}

TEST_F(Crowd, KnockedCharacterKeepsItsMoodForever) {
    BumpableNPC& npc = MakeNpc("npc", 1, 5, 0.5f);
    // Two characters of size 1 bring the player from 1 to 1.5.
    for (int i = 0; i < 2; ++i) gm->ProcessNPCBump(MakeNpc("food", 50, float(i), 0));
    gm->ProcessNPCBump(npc);  // 1.5 vs 1.5: knocked
    ASSERT_TRUE(npc.hitAlready());
    gm->ProcessObstacleBump();
    gm->ProcessObstacleBump();  // the player shrinks below it again
    Frames(2);
    // A character that was still standing would turn angry here, being bigger than the shrunken
    // player.
    EXPECT_EQ(npc.currentMode(), BumpableNPC::Mode::Happy);
    EXPECT_FALSE(MarkerOn(npc));
}

TEST_F(Crowd, PathKeepingClampsToTheLane) {
    // The lane reaches 8 to either side: 9.5 is pulled back to 8 and -12 to -8, while 8 itself and
    // values inside stay as they are.
    const struct { float x, want; } cases[] = {{9.5f, 8}, {-12, -8}, {8, 8}, {7.9f, 7.9f}, {0, 0}};
    for (const auto& c : cases) {
        BumpableNPC& npc = MakeNpc("npc", c.x, 5, 0);
        Frames(1);
        EXPECT_FLOAT_EQ(npc.GetTransform().LocalPosition().x, c.want) << c.x;
    }
}

// A knocked character waits as a ragdoll, gets up and settles on its spot behind the player.
TEST_F(Crowd, ChaseSettlesOnItsSpotBehindThePlayer) {
    settings.NPCRagdollWaitTime = 1;
    BumpableNPC& npc = MakeNpc("npc", 2, 3, 0);
    // The overrides fix the resting spot: 3 behind the player and 1 to the side, hence (1, 0, -3)
    // below. They are set after creation, so the settings are applied once more afterwards.
    npc.overrideMinRange = true;
    npc.minRangeOverride = 3;
    npc.overrideXRange = true;
    npc.xRangeOverride = 1;
    npc.UseSettings(&settings);
    Frames(1);
    gm->ProcessNPCBump(npc);
    const RigidBody* hips = npc.Object().FindChild("Hips")->GetComponent<RigidBody>();
    // The knock works within the call: the body is loose and the animator off before another frame
    // runs.
    EXPECT_FALSE(hips->IsKinematic());
    EXPECT_FALSE(npc.Object().GetComponent<Animator>()->Enabled());
    // The wait of one second is 60 frames: after 59 the character still lies, and the next one
    // starts the chase.
    Frames(59);
    EXPECT_FALSE(npc.chasing());
    Frames(1);
    EXPECT_TRUE(npc.chasing());
    EXPECT_TRUE(npc.facing());
    EXPECT_TRUE(hips->IsKinematic());
    EXPECT_TRUE(npc.Object().GetComponent<Animator>()->Enabled());
    EXPECT_EQ(StateOf(npc), "chase");
    // The player stands still at z 0 but keeps its forward speed: the chaser reaches (1, 0, -3) and stays.
    Frames(240);
    EXPECT_NEAR(npc.GetTransform().Position().x, 1, 1e-4);
    EXPECT_NEAR(npc.GetTransform().Position().z, -3, 1e-4);
    // Facing the player: its forward points toward +z, the player's side.
    EXPECT_GT(npc.GetTransform().Forward().z, 0.9f);
    EXPECT_EQ(npc.Object().FindChild("Hips")->GetComponent<RigidBody>()->IsKinematic(), true);
}

// With a main camera the crowd trails behind it, out of the picture, and one that got up between the
// player and its place jogs on after the running player instead of walking backwards.
TEST_F(Crowd, ChasersTrailBehindTheCameraWithoutWalkingBackwards) {
    settings.NPCRagdollWaitTime = 0.5f;
    SceneObject& camObj = Ctx().world.CreateObject("camera");
    camObj.SetTag("MainCamera");
    camObj.AddComponent<Camera>();
    BumpableNPC& npc = MakeNpc("npc", 2, 3, 0);
    npc.overrideMinRange = true;
    npc.minRangeOverride = 4;
    npc.overrideXRange = true;
    npc.xRangeOverride = 1;
    npc.UseSettings(&settings);
    gm->BeginMoving();
    gm->ProcessNPCBump(npc);
    float lastZ = -1e9f;
    bool backwards = false;
    for (int i = 0; i < 400; ++i) {
        camObj.GetTransform().SetPosition(player->GetTransform().Position() + glm::vec3(0, 8, -10));
        Frames(1);
        const float z = npc.GetTransform().Position().z;
        if (npc.chasing() && z < lastZ - 1e-4f) backwards = true;
        if (npc.chasing()) lastZ = z;
    }
    ASSERT_TRUE(npc.chasing());
    EXPECT_FALSE(backwards);
    const glm::vec3 p = player->GetTransform().Position();
    EXPECT_NEAR(npc.GetTransform().Position().x, p.x + 1, 1e-3);
    // Its place: two units (half its distance) behind the camera, which the player's last step moved.
    EXPECT_NEAR(npc.GetTransform().Position().z, p.z - 10 - 2, 0.5);
}

TEST_F(Crowd, WithoutForwardSpeedChasersStandStill) {
    settings.forwardSpeed = 0;
    // The controller was created with a forward speed of 10, so it is given the record again after
    // the change.
    controller->UseSettings(&settings);
    settings.NPCRagdollWaitTime = 0.5f;
    BumpableNPC& npc = MakeNpc("npc", 2, 3, 0);
    gm->ProcessNPCBump(npc);
    // Forty frames are about 0.67 seconds, past the wait of 0.5, so the chase has begun and only
    // the speed holds the character back.
    Frames(40);
    ASSERT_TRUE(npc.chasing());
    const glm::vec3 at = npc.GetTransform().Position();
    Frames(30);
    EXPECT_EQ(npc.GetTransform().Position(), at);
}

TEST_F(Crowd, LastPathCharacterStaysDown) {
    BumpableNPC& npc = MakeNpc("npc", 1, 3, 0);
    npc.lastPathNPC = true;
    gm->ProcessNPCBump(npc);
    // Five seconds pass, and the body must still be loose: the character neither gets up nor
    // chases.
    Frames(300);
    EXPECT_FALSE(npc.chasing());
    EXPECT_FALSE(npc.Object().FindChild("Hips")->GetComponent<RigidBody>()->IsKinematic());
}

TEST_F(Crowd, EndLineHaltsChasers) {
    settings.NPCRagdollWaitTime = 0.1f;
    BumpableNPC& npc = MakeNpc("npc", 1, 3, 0);
    gm->ProcessNPCBump(npc);
    Frames(10);
    ASSERT_TRUE(npc.chasing());
    RunState::Get().finale.atEnd = true;
    Frames(1);
    EXPECT_FALSE(npc.chasing());
    EXPECT_TRUE(npc.facing());
    EXPECT_EQ(StateOf(npc), "idleLoss");
}

// Death of the player: waiting ragdolls stay down, chasers halt and turn to the body.
TEST_F(Crowd, PlayersDeathHaltsTheKnockedCrowd) {
    settings.NPCRagdollWaitTime = 1;
    BumpableNPC& chaser = MakeNpc("chaser", 1, 3, 0);
    gm->ProcessNPCBump(chaser);
    Frames(70);
    ASSERT_TRUE(chaser.chasing());
    BumpableNPC& lying = MakeNpc("lying", 1, 4, 0);
    // Knocked just before the death, so its wait of one second has not run out, while the first
    // character is already chasing.
    gm->ProcessNPCBump(lying);
    gm->ProcessNPCBump(MakeNpc("big", 1, 5, 3));  // kills
    // Checked without a frame in between: the halt happens during the bump that kills the player.
    EXPECT_FALSE(chaser.chasing());
    EXPECT_EQ(StateOf(chaser), "idleLoss");
    // The target is now the spine, the last of the player's three bodies.
    EXPECT_EQ(chaser.aggressor().Get(), bodies[2]->Object().GetHandle().Get());
    EXPECT_EQ(StateOf(lying), "idleLoss");
    // Two seconds, twice the wait, to show that the wait was dropped and not just delayed.
    Frames(120);
    EXPECT_FALSE(lying.chasing());
    EXPECT_FALSE(lying.Object().FindChild("Hips")->GetComponent<RigidBody>()->IsKinematic());
}

TEST_F(Crowd, ObstacleKillsOnceAndCancelsTheWait) {
    BumpableNPC& npc = MakeNpc("npc", 1, 3, 0);
    Frames(1);
    gm->ProcessNPCBump(npc);
    // Read after the knock, so that the five points below are those of the obstacle alone. The
    // journal is cleared for the same reason.
    const int coins = points->currentCoins();
    Journal().clear();
    npc.ProcessObstacleBump();
    // The second hit must add neither points nor an effect.
    npc.ProcessObstacleBump();
    EXPECT_EQ(points->currentCoins(), coins + 5);
    EXPECT_EQ(Journal(), std::vector<std::string>{"npc:ObstacleHit"});
    EXPECT_TRUE(npc.dead());
    Frames(200);
    EXPECT_FALSE(npc.chasing());
    // A fallen character can still be bumped: the obstacle did not mark it hit.
    BumpableNPC& fallen = MakeNpc("fallen", 1, 8, 0);
    fallen.ProcessObstacleBump();
    EXPECT_FALSE(fallen.hitAlready());
}

TEST_F(Crowd, AnObstacleKillScoresOnlyWhatThePlayerDidOrSaw) {
    const struct {
        float z;
        bool knocked;
        int points;
    } cases[] = {
        {40, false, 0},  // far up the lane: unseen, not the player's doing
        {10, false, 5},  // close ahead: seen
        {-3, false, 5},  // just passed
        {-8, false, 0},  // left behind
        {40, true, 5},   // a character the player knocked and that ran on into it
    };
    for (const auto& c : cases) {
        BumpableNPC& npc = MakeNpc("npc", 1, c.z, 0);
        Frames(1);
        if (c.knocked) gm->ProcessNPCBump(npc);
        const int coins = points->currentCoins();
        npc.ProcessObstacleBump();
        EXPECT_EQ(points->currentCoins() - coins, c.points) << c.z << " " << c.knocked;
    }
}

// With a camera the rule follows what it shows: behind the player and out of
// the picture scores nothing, ahead in the picture scores, on both sides of the view's edges.
TEST_F(Crowd, AnObstacleKillScoresWhereTheCameraShowsIt) {
    SceneObject& cam = Ctx().world.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    // Where the follow camera sits: behind and above the player, looking down the lane.
    cam.GetTransform().SetPosition({0, 8, -10});
    cam.GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(25, 0, 0))));
    const auto view = ViewVolume::OfMainCamera(1.0f);
    ASSERT_TRUE(view);
    const glm::vec2 seen = view->Extent(2);
    const struct {
        float z;
        int points;
    } cases[] = {
        {-27, 0},            // far behind, off screen
        {seen.x - 0.5f, 0},  // just behind the picture
        {seen.x + 0.5f, 5},  // just inside it
        {16, 5},             // ahead, in plain view
        {seen.y - 0.5f, 5},  // at the far edge
        {seen.y + 0.5f, 0},  // past it
    };
    for (const auto& c : cases) {
        BumpableNPC& npc = MakeNpc("npc", 1, c.z, 0);
        Frames(1);
        const int coins = points->currentCoins();
        npc.ProcessObstacleBump();
        EXPECT_EQ(points->currentCoins() - coins, c.points) << c.z;
    }
}

TEST_F(Crowd, TheInviteShowsOnlyWhileTheCharacterCanBeKnocked) {
    BumpableNPC& small = MakeNpc("small", 1, 5, 0);
    BumpableNPC& big = MakeNpc("big", -1, 5, 0.5f);
    for (BumpableNPC* n : {&small, &big}) {
        SceneObject& ring = Ctx().world.CreateObject("invite", &n->Object());
        n->inviteObject = &ring;
        n->OnCreate();  // as authored: the reference is set before creation
    }
    Frames(1);
    // The player is still at size 1: equal to the small character, which can be knocked, and below
    // the big one's 1.5.
    EXPECT_TRUE(small.inviteObject->ActiveSelf());
    EXPECT_FALSE(big.inviteObject->ActiveSelf());
    gm->ProcessNPCBump(small);
    gm->ProcessNPCBump(MakeNpc("food", 50, 0, 0));  // the player reaches 1.5
    Frames(1);
    EXPECT_FALSE(small.inviteObject->ActiveSelf());  // knocked: nothing left to invite
    EXPECT_TRUE(big.inviteObject->ActiveSelf());
}

TEST_F(Crowd, RagdollSwitchSparesTheFirstBodyAndIgnoredOnes) {
    BumpableNPC& npc = MakeNpc("npc", 1, 3, 0, "", true);
    SceneObject& root = npc.Object();
    const RigidBody* arm = root.FindChild("Hips/arm")->GetComponent<RigidBody>();
    EXPECT_TRUE(arm->IsKinematic());
    gm->ProcessNPCBump(npc);
    // Of the three bodies only the hips may come loose: the root is the first one, and the arm
    // carries the ignore tag.
    EXPECT_TRUE(root.GetComponent<RigidBody>()->IsKinematic());
    EXPECT_TRUE(arm->IsKinematic());
    EXPECT_FALSE(root.FindChild("Hips")->GetComponent<RigidBody>()->IsKinematic());
}

}  // namespace
}  // namespace bb::game::testing
