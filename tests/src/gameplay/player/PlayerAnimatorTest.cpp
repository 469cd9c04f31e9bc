/*
 * Runs PlayerAnimator against the controller stored under "animation/player". The fixture builds a
 * small bone chain, an Animator and the driver on one player object. Tests call the driver, let
 * frames pass so that its state reaches the controller's parameters, and then read the Animator.
 * Layer 0 carries the body states and layer 1 the punch, whose clip event is counted by a listener
 * on the same object.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "src/gameplay/player/PlayerAnimator.h"

namespace bb::game {
namespace {

using State = PlayerAnimator::CharacterAnimState;
// These strings must match the controller's parameter names, spaces included, because OnlyTrue
// looks them up by name.
const char* const kParams[] = {"Idle", "Bumping L", "Bumping R", "Running", "CustomControl"};

// Hears the punch's clip event, as the player's state machine does.
class PunchEar : public Component {
public:
    int punches = 0;
    void ProcessFinalPunch() { ++punches; }
};
// The variable exists so that its initialiser runs before the tests. It registers the method under
// the name by which the clip event finds it.
const bool registered = TypeBuilder<PunchEar>("PunchEar").Op("ProcessFinalPunch", &PunchEar::ProcessFinalPunch).Done();

// The player as authored: the shipped controller on the root, with the driver beside it.
class PlayerAnimation : public ::testing::Test {
protected:
    PlayerAnimation() {
        InstallAnimation(Ctx());
        // The innermost call runs first, so the chain is Player, Hips, Spine, Chest, and the upper
        // arm is then hung on the chest.
        SceneObject& chest = Ctx().world.CreateObject(
            "Chest", &Ctx().world.CreateObject("Spine", &Ctx().world.CreateObject("Hips", &player)));
        Ctx().world.CreateObject("UpperArm.R", &chest);
        animator.controllerPath = "animation/player";
        player.AddComponent<Animator>(animator);  // a copy of the authored one
        // The Animator has to be on the player by now, because MakeDriver looks it up to fill the
        // driver's pointer.
        driverHandle = &player.AddComponent<PlayerAnimator>(MakeDriver());
    }
    PlayerAnimator MakeDriver() {
        PlayerAnimator d;
        d.playerAnimator = player.GetComponent<Animator>();
        return d;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) RunFrame(Ctx(), 1.0 / 60.0);
    }
    // The one parameter that is true, or "" when not exactly one is.
    std::string OnlyTrue() const {
        std::string found;
        int count = 0;
        for (const char* p : kParams)
            if (anim().GetBool(p)) {
                found = p;
                ++count;
            }
        return count == 1 ? found : "";
    }
    // Tests must go through this and not the animator member, which is just the template the
    // component was copied from.
    Animator& anim() const { return *player.GetComponent<Animator>(); }
    PlayerAnimator& driver() const { return *driverHandle; }

    // Members are initialised in declaration order, so the player must stay above the ear, which
    // is added to it. Both exist before the constructor body runs.
    SceneObject& player = Ctx().world.CreateObject("Player");
    PunchEar& ear = player.AddComponent<PunchEar>();
    Animator animator;
    PlayerAnimator* driverHandle = nullptr;
};

TEST_F(PlayerAnimation, StartsIdleWithThePunchLayerHidden) {
    EXPECT_EQ(anim().GetLayerWeight(1), 0.0f);
    Frames(1);
    EXPECT_EQ(OnlyTrue(), "Idle");
    EXPECT_EQ(anim().CurrentStateName(0), "Idle");
}

TEST_F(PlayerAnimation, EachStateIsMirroredIntoItsParameterAndTheControllerFollows) {
    struct Case {
        State state;
        const char* param;
        const char* animState;
    };
    // The rows share one player and their order matters. CustomControl expects "Idle" because the
    // row before it left the controller there.
    const Case cases[] = {
        {State::Running, "Running", "Running"},          {State::BumpingR, "Bumping R", "Bumping R"},
        {State::BumpingL, "Bumping L", "Bumping L"},     {State::Idle, "Idle", "Idle"},
        {State::CustomControl, "CustomControl", "Idle"},  // custom control leaves the animator where it is
    };
    for (const Case& c : cases) {
        driver().ChangeAnimState(c.state);
        Frames(1);
        EXPECT_EQ(OnlyTrue(), c.param);
        // One frame is enough for the parameter, but the controller needs time to blend. Thirty
        // frames give it half a second.
        Frames(30);
        EXPECT_EQ(anim().CurrentStateName(0), c.animState) << c.param;
        EXPECT_EQ(driver().currentAnimState(), c.state);
    }
}

TEST_F(PlayerAnimation, PlayAnimJumpsAtOnceAndTakesCustomControl) {
    driver().ChangeAnimState(State::Running);
    Frames(30);
    driver().PlayAnim("Idle");
    // Read before a frame has run, so the jump cannot have come from a parameter or a blend.
    EXPECT_EQ(anim().CurrentStateName(0), "Idle");
    EXPECT_FALSE(anim().IsInTransition(0));
    EXPECT_EQ(driver().currentAnimState(), State::CustomControl);
    // A second of frames shows that the jump lasts. Were Running still true, the controller could
    // leave Idle again.
    Frames(60);
    EXPECT_EQ(OnlyTrue(), "CustomControl");
    EXPECT_EQ(anim().CurrentStateName(0), "Idle");
}

TEST_F(PlayerAnimation, ThePunchShowsOnLayerOneAndItsEventFiresOnce) {
    driver().PlayPunchAnimation();
    EXPECT_EQ(anim().CurrentStateName(1), "Punch");
    EXPECT_EQ(anim().GetLayerWeight(1), 1.0f);
    // Two seconds, long enough for the punch to end. A clip that looped or repeated its event
    // would count more than one.
    Frames(120);
    EXPECT_EQ(ear.punches, 1);
    EXPECT_EQ(anim().CurrentStateName(1), "Empty") << "the arm drops back after the punch";
    driver().SetPunchingLayer(0.0f);
    EXPECT_EQ(anim().GetLayerWeight(1), 0.0f);

    driver().SetEnabledAnimator(false);
    EXPECT_FALSE(anim().Enabled());
    driver().SetEnabledAnimator(true);
    EXPECT_TRUE(anim().Enabled());
}

TEST(PlayerAnimatorAlone, WithoutAnAnimatorEveryCallDoesNothing) {
    SceneObject& o = Ctx().world.CreateObject("Player");
    PlayerAnimator& d = o.AddComponent<PlayerAnimator>();
    d.PlayAnim("Idle");
    d.PlayPunchAnimation();
    d.SetPunchingLayer(1);
    d.SetEnabledAnimator(false);
    RunFrame(Ctx(), 1.0 / 60.0);
    // With no Animator to drive, PlayAnim still records the state. The value comes from that call,
    // since a new driver starts as Idle.
    EXPECT_EQ(d.currentAnimState(), PlayerAnimator::CharacterAnimState::CustomControl);
}

}  // namespace
}  // namespace bb::game
