/*
 * Checks which contacts reach the player's rules and what they trigger, by calling the trigger
 * handlers directly with colliders made for each test. Contacts on the player's body go to the
 * mechanic handler, contacts on a wider sphere feed a list that picks the bump animation, and
 * contacts on an obstacle's volumes go to the player or to a crowd character. The animation is
 * chosen during a frame, so those tests run one after changing the list, while bumps and obstacle
 * hits show at once. The last test leaves contacts aside and follows two looping obstacle motions
 * over time.
 */
#include "tests/src/gameplay/GameplayFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "src/gameplay/finale/LevelEnderSequence.h"
#include "src/gameplay/obstacles/HoverMotion.h"
#include "src/gameplay/obstacles/Obstacle.h"
#include "src/gameplay/obstacles/ObstacleBackForth.h"
#include "src/gameplay/obstacles/ObstacleCollisionCallback.h"
#include "src/gameplay/player/MechanicCollisionCallback.h"
#include "src/gameplay/player/NPCDetectionRadius.h"
#include "src/gameplay/run/RunState.h"

namespace bb::game::testing {
namespace {

using State = PlayerState;
using Anim = PlayerAnimator::CharacterAnimState;

// Contacts are delivered by hand here, as the physics step would, so the
// routing is checked on its own.
class Routing : public PlayScene {
protected:
    // The radius is set before the base set-up and before the detection component exists, because
    // the sphere takes its size from this setting. The detection component gets its animator
    // inside the BeginBuild and EndBuild pair, so it is wired by the time its object's build ends.
    void SetUp() override {
        settings.bumpAnimationPlayRadius = 2.5f;
        PlayScene::SetUp();
        // The body trigger sits on the player's root, so obstacles find the handler on it.
        SceneObject& body = *player;
        body.AddComponent<SphereCollider>();
        bodyCallback = &body.AddComponent<MechanicCollisionCallback>();
        bodyCallback->playerStateManager = gm;
        SceneObject& sphereObj = Ctx().world.CreateObject("near", player);
        sphere = &sphereObj.AddComponent<SphereCollider>();
        Ctx().world.BeginBuild();
        detection = &sphereObj.AddComponent<NPCDetectionRadius>();
        detection->playerAnimator = animator;
        Ctx().world.EndBuild({&sphereObj});
        playerCollider = body.GetComponent<Collider>();
    }
    // Reuses a collider the character already has, so repeated calls for one character give the
    // same collider. The tests that report a contact twice depend on this.
    Collider& ColliderOf(BumpableNPC& npc) {
        if (Collider* c = npc.Object().GetComponent<Collider>()) return *c;
        return npc.Object().AddComponent<SphereCollider>();
    }
    // Makes a collider with neither a crowd character nor a player behind it, to show that a
    // handler passes over such contacts.
    Collider& Stray(int layer) {
        SceneObject& o = Ctx().world.CreateObject("stray");
        o.SetLayer(layer);
        return o.AddComponent<SphereCollider>();
    }
    MechanicCollisionCallback* bodyCallback = nullptr;
    NPCDetectionRadius* detection = nullptr;
    SphereCollider* sphere = nullptr;
    Collider* playerCollider = nullptr;
};

TEST_F(Routing, DetectionSphereTakesTheAuthoredRadius) { EXPECT_EQ(sphere->Radius(), 2.5f); }

TEST_F(Routing, BodyTriggerBumpsCrowdCharactersUnlessDead) {
    const struct {
        State state;
        bool bumps;
    } cases[] = {{State::Moving, true}, {State::Ending, true}, {State::Dead, false}};
    // Each case needs a new character, because one that was hit stays marked as hit. Its size
    // equals the player's starting size, so the contact knocks it over instead of killing the
    // player.
    for (const auto& c : cases) {
        BumpableNPC& npc = MakeNpc("npc", 1, 2, 0);
        gm->SetCharacterState(c.state);
        bodyCallback->OnTriggerEnter(ColliderOf(npc));
        EXPECT_EQ(npc.hitAlready(), c.bumps) << int(c.state);
    }
    const float size = gm->playerCurrentSize();
    gm->SetCharacterState(State::Moving);
    bodyCallback->OnTriggerEnter(Stray(3));
    EXPECT_EQ(gm->playerCurrentSize(), size);
}

// The list keeps the order of arrival and its first entry decides the side: left at x -1 gives
// BumpingL, and once it exits, right at x 1 moves up and gives BumpingR. An empty list returns the
// player to Running. Forward speed is set to 0 so the player stays beside the characters while
// frames run.
TEST_F(Routing, BumpAnimationFollowsTheEarliestNearCharacter) {
    Frames(1);
    gm->BeginMoving();
    controller->AdjustForwardSpeed(0);
    Collider& left = ColliderOf(MakeNpc("left", -1, 2, 0));
    Collider& right = ColliderOf(MakeNpc("right", 1, 2, 0));
    detection->OnTriggerEnter(left);
    detection->OnTriggerEnter(right);
    detection->OnTriggerEnter(left);  // reported twice: listed once
    detection->OnTriggerEnter(Stray(3));
    EXPECT_EQ(detection->currentCollisions().size(), 2u);
    Frames(1);
    EXPECT_EQ(animator->currentAnimState(), Anim::BumpingL);
    detection->OnTriggerExit(left);
    Frames(1);
    EXPECT_EQ(animator->currentAnimState(), Anim::BumpingR);
    detection->OnTriggerExit(right);
    Frames(1);
    EXPECT_EQ(animator->currentAnimState(), Anim::Running);
    // In line with the player counts as left.
    detection->OnTriggerEnter(ColliderOf(MakeNpc("level", 0, 2, 0)));
    Frames(1);
    EXPECT_EQ(animator->currentAnimState(), Anim::BumpingL);
}

// Entering the sphere lists a character in whatever state the player is, but the animation also
// needs a moving player and a finale that has not begun. Here the character is still listed when
// the run starts, and endBegan alone keeps the animation at Running.
TEST_F(Routing, BumpAnimationOnlyWhileRunningBeforeTheFinale) {
    Collider& right = ColliderOf(MakeNpc("right", 1, 2, 0));
    detection->OnTriggerEnter(right);
    Frames(2);
    EXPECT_EQ(animator->currentAnimState(), Anim::Idle);  // idling: listed, not animated
    EXPECT_EQ(detection->currentCollisions().size(), 1u);
    gm->BeginMoving();
    RunState::Get().finale.endBegan = true;
    Frames(1);
    EXPECT_EQ(animator->currentAnimState(), Anim::Running);
}

// No exit is reported for a destroyed character, so the list has to drop it by itself. Otherwise
// it would hold a dead entry and keep the bump animation going.
TEST_F(Routing, DestroyedNeighbourLeavesTheList) {
    gm->BeginMoving();
    BumpableNPC& npc = MakeNpc("gone", 1, 2, 0);
    detection->OnTriggerEnter(ColliderOf(npc));
    Ctx().world.Destroy(npc.Object());
    Frames(2);
    EXPECT_TRUE(detection->currentCollisions().empty());
    EXPECT_EQ(animator->currentAnimState(), Anim::Running);
}

// An obstacle with two volumes.
class Obstacles : public Routing {
protected:
    // Both volumes are children of one object that carries the Obstacle, so they are two contacts
    // with the same obstacle.
    void SetUp() override {
        Routing::SetUp();
        SceneObject& root = Ctx().world.CreateObject("wall");
        root.AddComponent<Obstacle>();
        for (const char* n : {"left volume", "right volume"}) {
            SceneObject& v = Ctx().world.CreateObject(n, &root);
            v.AddComponent<SphereCollider>();
            volumes.push_back(&v.AddComponent<ObstacleCollisionCallback>());
        }
    }
    std::vector<ObstacleCollisionCallback*> volumes;
};

// Eight bumps of 0.25 take the size from 1 to 3, then each volume takes off 1: 3 to 2 to 1. Two
// volumes of one obstacle therefore count separately.
TEST_F(Obstacles, PlayerEnteringTwoVolumesShrinksTwice) {
    for (int i = 0; i < 8; ++i) gm->ProcessNPCBump(MakeNpc("food", 50, float(i), 0));  // size 3
    volumes[0]->OnTriggerEnter(*playerCollider);
    volumes[1]->OnTriggerEnter(*playerCollider);
    EXPECT_FLOAT_EQ(gm->playerCurrentSize(), 1);
}

// The second report of the same character must pay nothing: the coins rise by 5 once, not by 10.
TEST_F(Obstacles, CrowdCharacterDiesOnceAndStraysAreIgnored) {
    BumpableNPC& npc = MakeNpc("npc", 1, 2, 0);
    Frames(1);
    const int coins = points->currentCoins();
    volumes[0]->OnTriggerEnter(ColliderOf(npc));
    volumes[0]->OnTriggerEnter(ColliderOf(npc));
    volumes[1]->OnTriggerEnter(Stray(3));
    EXPECT_TRUE(npc.dead());
    EXPECT_EQ(points->currentCoins(), coins + 5);
}

// With the player's layer in the crowd mask too, the contact could be read either way. The player
// at size 1 dies from it, which shows that the player's rule wins.
TEST_F(Obstacles, LayerInBothMasksCountsAsThePlayer) {
    settings.npcMask |= 1 << kPlayerLayer;
    volumes[0]->OnTriggerEnter(*playerCollider);
    EXPECT_EQ(gm->characterState(), State::Dead);  // at the minimum
}

// The swing rests for 1 s, then takes 2 s each way: x reaches 3 at 3 s, 0 at 5 s and 3 again at 7
// s, so the delay applies once and not on every loop. The hover goes between y 1 and 1.5 in 1 s
// each way and is at the top at 3 s.
TEST(ObstacleMotion, SwingAndHoverLoopBetweenTheirEnds) {
    InstallTweens(Ctx());
    SceneObject& swing = Ctx().world.CreateObject("swing");
    ObstacleBackForth& bf = swing.AddComponent<ObstacleBackForth>();
    bf.dist = 3;
    bf.time = 2;
    bf.delay = 1;
    SceneObject& hover = Ctx().world.CreateObject("hover");
    hover.GetTransform().SetLocalPosition({0, 1, 0});
    HoverMotion& hm = hover.AddComponent<HoverMotion>();
    hm.targetY = 1.5f;
    hm.time = 1;
    // Steps frames of 0.05 s until the clock reaches t, so calls must come in rising order. The
    // small margin keeps rounding in the summed time from adding a frame.
    auto at = [&](double t) {
        while (Ctx().clock.Time() < t - 1e-9) RunFrame(Ctx(), 0.05);
    };
    at(1.0);
    EXPECT_NEAR(swing.GetTransform().LocalPosition().x, 0, 1e-3);  // still resting
    at(3.05);
    EXPECT_NEAR(swing.GetTransform().LocalPosition().x, 3, 0.01);
    EXPECT_NEAR(hover.GetTransform().LocalPosition().y, 1.5f, 0.01);  // third rise of one second
    at(5.05);
    EXPECT_NEAR(swing.GetTransform().LocalPosition().x, 0, 0.01);
    at(7.05);
    EXPECT_NEAR(swing.GetTransform().LocalPosition().x, 3, 0.01);
    // Five more seconds cover several turns of the hover, which must not overshoot either end.
    for (int i = 0; i < 100; ++i) {
        RunFrame(Ctx(), 0.05);
        const float y = hover.GetTransform().LocalPosition().y;
        EXPECT_GE(y, 1 - 1e-4);
        EXPECT_LE(y, 1.5f + 1e-4);
    }
}

}  // namespace
}  // namespace bb::game::testing
