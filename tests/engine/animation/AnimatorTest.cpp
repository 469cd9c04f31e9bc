/*
 * Runs animators through whole engine frames on small rigs built in the test, then reads back
 * joint transforms, state names, clip events and logged warnings. The controller comes from JSON
 * in this document with mostly constant keys, so an expected angle can be worked out by hand from
 * the clip, the rest pose and the layer weight. Parameters and Play choose the state, RunFrame
 * advances and poses it, and only then do the joints show the result. The last two tests use no
 * rig and check the controller loader, first with malformed documents and then with the shipped
 * ones.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"

namespace bb {
namespace {

using nlohmann::json;
// One frame at 60 Hz, so 30 frames make half a pass of the one-second clips.
constexpr double kDt = 1.0 / 60.0;

// Counts the clip events that reach it.
class Ears : public Component {
public:
    int hits = 0;
    // Holds the arguments in arrival order, so a test can see a repeated, missing or misplaced
    // event.
    std::vector<int> args;
    void Hit() { ++hits; }
    void HitWith(int32_t v) { args.push_back(v); }
};
// Clip events find their receiver by these operation names, so they must match the "function"
// strings in the controller below.
const bool registered = TypeBuilder<Ears>("Ears").Op("Hit", &Ears::Hit).Op("HitWith", &Ears::HitWith).Done();

// Idle and Run on the base layer, an arm-only Punch over it on layer 1.
json TestController() {
    // Rotation keys are [time, x, y, z] with angles in degrees, while event times are normalised:
    // Hit at 0.5 falls half way through run, and the 1.0 in punch is its end at 0.5 s. Idle keys
    // only the spine, so leaving Run also shows what happens to joints the new state does not key.
    // The transition from "*" applies in any state while Running is true, which is why tests that
    // want Run to last set the parameter as well as calling Play.
    return json::parse(R"({
      "parameters": {"Running": false},
      "clips": {
        "idle": {"length": 1, "tracks": {"Spine": {"rotation": [[0, 0, 0, 0], [1, 0, 0, 0]]}}},
        "run": {"length": 1, "tracks": {
            "Spine": {"rotation": [[0, 10, 0, 0], [1, 10, 0, 0]]},
            "UpperArm.R": {"rotation": [[0, 30, 0, 0], [1, 30, 0, 0]]},
            "Hips": {"offset": [[0, 0, 0, 0], [0.5, 0, 0.1, 0], [1, 0, 0, 0]]}},
          "events": [{"time": 0.5, "function": "Hit"}]},
        "punch": {"length": 0.5, "loop": false, "tracks": {"UpperArm.R": {"rotation": [[0, -90, 0, 0], [0.5, -90, 0, 0]]}},
          "events": [{"time": 0.0, "function": "HitWith", "arg": 7}, {"time": 1.0, "function": "HitWith", "arg": 9}]}
      },
      "layers": [
        {"name": "Base", "default": "Idle",
         "states": [{"name": "Idle", "clip": "idle"}, {"name": "Run", "clip": "run"}],
         "transitions": [{"from": "*", "to": "Run", "when": {"Running": true}, "duration": 0.25},
                         {"from": "Run", "to": "Idle", "when": {"Running": false}, "duration": 0}]},
        {"name": "Punching", "default": "Empty",
         "states": [{"name": "Empty"}, {"name": "Punch", "clip": "punch"}]}
      ]})");
}

// A character with the chain Hips, Spine, UpperArm.R below its root, and the event receiver on the
// root beside the animator. The members are initialised in declaration order before SetUp runs, so
// world must stay first and parents must come before their children.
class Animating : public ::testing::Test {
protected:
    void SetUp() override {
        // The arm's rest position is set before the controller arrives, so it belongs to the pose
        // the clips are applied to.
        InstallAnimation(Ctx());
        arm.GetTransform().SetLocalPosition({0.2f, 0, 0});
        animator.SetController(AnimatorController::FromJson(TestController(), "test"));
    }
    void Frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i) RunFrame(Ctx(), dt);
    }
    // Brings the x angle into the range above -180 up to 180, so that a joint at 270 reads as the
    // -90 the punch clip keys.
    static float AngleX(const SceneObject& o) {
        float a = EulerFromQuat(o.GetTransform().LocalRotation()).x;
        return a > 180 ? a - 360 : a;
    }
    World& world = Ctx().world;
    SceneObject& root = world.CreateObject("char");
    SceneObject& hips = world.CreateObject("Hips", &root);
    SceneObject& spine = world.CreateObject("Spine", &hips);
    SceneObject& arm = world.CreateObject("UpperArm.R", &spine);
    Ears& ears = root.AddComponent<Ears>();
    Animator& animator = root.AddComponent<Animator>();
};

// The state name changes as soon as the fade begins, while the pose follows over the transition's
// 0.25 s, or 15 frames.
TEST_F(Animating, ABooleanParameterFadesIntoTheNextStateAndBack) {
    Frames(2);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    animator.SetBool("Running", true);
    EXPECT_TRUE(animator.GetBool("Running"));
    // Six frames are 0.1 s, well inside the fade. The bounds below only ask for a spine angle
    // strictly between Idle's 0 and Run's 10, so they do not fix the shape of the blend.
    Frames(6);
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    EXPECT_TRUE(animator.IsInTransition());
    const float mid = AngleX(spine);
    EXPECT_GT(mid, 0.5f);
    EXPECT_LT(mid, 9.5f);
    // With these there have been 26 frames since the parameter changed, past the 15 the fade
    // takes.
    Frames(20);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_NEAR(AngleX(spine), 10.0f, 1e-3f);
    EXPECT_NEAR(AngleX(arm), 30.0f, 1e-3f);

    animator.SetBool("Running", false);
    Frames(1);  // a cut: no fade
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_NEAR(AngleX(spine), 0.0f, 1e-3f);
    EXPECT_NEAR(AngleX(arm), 0.0f, 1e-3f) << "a joint the state does not key returns to rest";
}

// Run holds the arm at 30 degrees and Punch holds it at -90, so the layer's weight alone decides
// the arm's angle, while the spine shows that joints the upper layer does not key keep the base
// pose.
TEST_F(Animating, AnUpperLayerBlendsOverTheJointsItKeysByItsWeight) {
    animator.SetBool("Running", true);  // else the base layer cuts back to Idle
    animator.Play("Run");
    animator.Play("Punch", 1, 0.0f);
    struct Case {
        float weight;
        float arm;
    };
    for (const Case c : {Case{0.0f, 30.0f}, Case{1.0f, -90.0f}}) {
        animator.SetLayerWeight(1, c.weight);
        Frames(1);
        EXPECT_NEAR(AngleX(arm), c.arm, 1e-2f) << "weight " << c.weight;
        EXPECT_NEAR(AngleX(spine), 10.0f, 1e-2f) << "the punch keys no spine";
    }
    // Half way from 30 to -90 is 30 + 0.5 * (-120) = -30. Both rotations are about the x axis, so
    // the blended angle can be read directly.
    animator.SetLayerWeight(1, 0.5f);
    Frames(1);
    EXPECT_NEAR(AngleX(arm), -30.0f, 1.0f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.5f);
    // Weights above 1 are clamped, so 3 is stored as 1.
    animator.SetLayerWeight(1, 3.0f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 1.0f);
}

// Uses a second rig whose spine is turned and whose hips are raised, because the fixture's own
// spine and hips rest at zero and could not tell adding to the rest pose from replacing it.
TEST_F(Animating, OffsetsAndRotationsApplyOnTopOfTheRestPose) {
    SceneObject& bent = world.CreateObject("bent");
    bent.GetTransform().SetLocalPosition({0, 1, 0});
    SceneObject& bentSpine = world.CreateObject("Spine", &world.CreateObject("Hips", &bent));
    bentSpine.GetTransform().SetLocalRotation(QuatFromEuler({0, 90, 0}));
    bentSpine.Parent()->GetTransform().SetLocalPosition({0, 0.9f, 0});
    Animator& a = bent.AddComponent<Animator>();
    a.SetController(AnimatorController::FromJson(TestController(), "test"));
    a.SetBool("Running", true);
    a.Play("Run", 0, 0.5f);
    Frames(1, 0.0);  // sample exactly at the state's start time
    // The rest rotation is on the left, so the clip turns the joint in its rested frame. Swapping
    // the factors gives another rotation, since the two are about different axes.
    const glm::quat expected = QuatFromEuler({0, 90, 0}) * QuatFromEuler({10, 0, 0});
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(bentSpine.GetTransform().LocalRotation(), expected)), 1.0f, 1e-5f);
    EXPECT_NEAR(bentSpine.Parent()->GetTransform().LocalPosition().y, 1.0f, 1e-5f) << "0.9 rest + 0.1 offset";
    EXPECT_NEAR(a.NormalizedTime(), 0.5f, 1e-6f);
}

// Run's Hit event lies at 0.5 of a one-second pass, so the hits count how often playback has
// crossed a half-second mark.
TEST_F(Animating, ClipEventsFireOncePerPassAtTheirTime) {
    animator.SetBool("Running", true);
    animator.Play("Run", 0, 0.0f);
    // 29/60 is about 0.483, just short of the event.
    Frames(29);  // up to 29/60 of a pass
    EXPECT_EQ(ears.hits, 0);
    Frames(1);  // 0.5 reached
    EXPECT_EQ(ears.hits, 1);
    // Now 180 frames, or 3 s, have played, crossing 0.5, 1.5 and 2.5.
    Frames(150);  // 3 passes in all
    EXPECT_EQ(ears.hits, 3);
    // Playback goes from 3 s to 5 s in one step and crosses 3.5 and 4.5, so events inside a long
    // frame are not lost.
    Frames(1, 2.0);  // one long frame spans two more passes
    EXPECT_EQ(ears.hits, 5);
    // A frame that spans thousands of passes fires the events of the last few only.
    Frames(1, 5000.6);
    // Run has one event in each pass, so the cap on passes is also the number of hits added. The
    // extra 0.6 s carries the frame beyond the event of its last, partial pass.
    EXPECT_EQ(ears.hits, 5 + Animator::kMaxEventPasses);

    // A clip that plays once fires its start and end events once each.
    animator.SetLayerWeight(1, 1);
    animator.Play("Punch", 1);
    // Two seconds are four times the punch's length, so a clip that wrongly looped would add
    // further arguments.
    Frames(120);
    EXPECT_EQ(ears.args, (std::vector<int>{7, 9}));
    // Playing it again is a new pass.
    animator.Play("Punch", 1, 0.5f);
    // Starting at 0.5 is already past the event at 0, so only the end event's 9 is added.
    Frames(60);
    EXPECT_EQ(ears.args, (std::vector<int>{7, 9, 9}));
}

// The rig has no Ears on it or above it, so the event has nowhere to go.
TEST_F(Animating, AnEventWithoutAReceiverIsLoggedAndPlayingIsUnaffected) {
    SceneObject& mute = world.CreateObject("mute");
    world.CreateObject("Spine", &mute);
    Animator& a = mute.AddComponent<Animator>();
    a.SetController(AnimatorController::FromJson(TestController(), "test"));
    a.SetBool("Running", true);
    a.Play("Run");
    LogCapture log;
    // 40 frames are about 0.67 s, enough to pass the event at 0.5.
    Frames(40);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Hit\" of clip \"run\" has no receiver on 'mute'"));
}

// The animator sits on Body, which has no receiver, and two of its ancestors have one. The search
// goes upwards and stops at the first object that takes the event.
TEST_F(Animating, ARigBelowItsCharacterSendsEventsToTheNearestAncestorThatHearsThem) {
    // A character whose rig is built below its root: the root hears; an ancestor further up does not.
    SceneObject& top = world.CreateObject("top");
    Ears& topEars = top.AddComponent<Ears>();
    SceneObject& character = world.CreateObject("character", &top);
    Ears& characterEars = character.AddComponent<Ears>();
    SceneObject& rig = world.CreateObject("Body", &character);
    world.CreateObject("Spine", &rig);
    Animator& a = rig.AddComponent<Animator>();
    a.SetController(AnimatorController::FromJson(TestController(), "test"));
    a.SetBool("Running", true);
    a.Play("Run");
    LogCapture log;
    Frames(40);
    EXPECT_EQ(characterEars.hits, 1);
    EXPECT_EQ(topEars.hits, 0);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "no receiver"));
}

// Five calls should give three warnings: one for the unknown state, one for the layer out of
// range, and a single one for the three uses of the same missing parameter.
TEST_F(Animating, BadNamesAreLoggedOnceAndChangeNothing) {
    LogCapture log;
    animator.Play("Nope");
    animator.Play("Run", 5);
    for (int i = 0; i < 3; ++i) animator.SetBool("Missing", true);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no state \"Nope\" in layer \"Base\""));
}

// Covers two kinds of independence: a disabled animator writes no joints, so other code may pose
// them, and a cloned animator drives the joints of its own copy instead of the original's.
TEST_F(Animating, ADisabledAnimatorLeavesTheJointsAloneAndAClonePlaysItsOwnRig) {
    animator.SetBool("Running", true);
    animator.Play("Run");
    Frames(1);
    animator.SetEnabled(false);
    spine.GetTransform().SetLocalRotation(QuatFromEuler({45, 0, 0}));  // a ragdoll moved it
    Frames(10);
    EXPECT_NEAR(AngleX(spine), 45.0f, 1e-3f);
    animator.SetEnabled(true);
    // Puts the spine back to its rest rotation before cloning, so the copy is not made from the 45
    // degree pose.
    spine.GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));

    SceneObject& copy = world.Clone(root);
    Animator& copied = *copy.GetComponent<Animator>();
    // Were Running still true on the copy, the transition from any state would take it out of Idle
    // again.
    copied.SetBool("Running", false);
    copied.Play("Idle");
    animator.Play("Run");
    Frames(2);
    EXPECT_NEAR(AngleX(spine), 10.0f, 1e-3f);
    EXPECT_NEAR(AngleX(*copy.FindChild("Hips/Spine")), 0.0f, 1e-3f);
}

// Joints can be destroyed under a playing animator, which must then neither write to the lost
// joint nor to an object that takes its place.
TEST_F(Animating, AJointDestroyedWhilePlayingIsLeftAloneAndNothingMadeAfterItIsPosed) {
    animator.SetBool("Running", true);
    animator.Play("Run");
    Frames(2);
    world.Destroy(arm);
    Frames(1);
    // Made after the joint was freed, it may well take the joint's memory and slot.
    std::vector<SceneObject*> later;
    for (int i = 0; i < 8; ++i) later.push_back(&world.CreateObject("Later", &spine));
    Frames(3);
    // A pose written through a stale reference to the arm would show here as Run's 30 degrees.
    for (SceneObject* o : later) EXPECT_NEAR(AngleX(*o), 0.0f, 1e-6f);
    EXPECT_NEAR(AngleX(spine), 10.0f, 1e-3f);  // the rest of the rig still plays
}

// A character far away animates without a body and gets one later: the joints
// it finds then must show exactly what the last evaluation posed, mid-fade
// and with the layer above, whatever was played after it.
TEST_F(Animating, JointsThatAppearLaterTakeThePoseOfTheLastEvaluation) {
    SceneObject& far = world.CreateObject("far");
    Animator& late = far.AddComponent<Animator>();
    late.SetController(AnimatorController::FromJson(TestController(), "test"));
    // Both animators get identical calls. Only the fixture's has joints to pose, so it serves as
    // the reference for what the other one must show later.
    for (Animator* a : {&animator, &late}) {
        a->SetBool("Running", true);
        a->Play("Punch", 1, 0.2f);
        a->SetLayerWeight(1, 0.5f);
    }
    Frames(7);  // half way through the fade into Run
    ASSERT_TRUE(animator.IsInTransition());
    for (Animator* a : {&animator, &late}) {
        // Disabling comes first: the Play after it changes the state but must not change the pose
        // that was last evaluated.
        a->SetEnabled(false);  // held: the pose stays as it was last evaluated
        a->Play("Idle");
    }
    Frames(3);
    // The same rig as the fixture's, built now under another object.
    SceneObject& body = world.CreateObject("Body", &far);
    SceneObject& lateHips = world.CreateObject("Hips", &body);
    SceneObject& lateSpine = world.CreateObject("Spine", &lateHips);
    SceneObject& lateArm = world.CreateObject("UpperArm.R", &lateSpine);
    // The rest position has to equal the fixture arm's, or the position comparison below would
    // differ for reasons unrelated to the animator.
    lateArm.GetTransform().SetLocalPosition({0.2f, 0, 0});
    // The joints take the held pose here, while the animator is still disabled; no frame runs
    // before the comparison.
    late.Rebind(&body);
    // Compared exactly, without a tolerance, since both rigs should come from the same evaluated
    // values.
    for (const auto& [mine, theirs] : {std::pair{&hips, &lateHips}, {&spine, &lateSpine}, {&arm, &lateArm}}) {
        EXPECT_EQ(theirs->GetTransform().LocalRotation(), mine->GetTransform().LocalRotation()) << mine->Name();
        EXPECT_EQ(theirs->GetTransform().LocalPosition(), mine->GetTransform().LocalPosition()) << mine->Name();
    }
    EXPECT_GT(std::fabs(AngleX(lateSpine)), 1.0f);  // not the rest pose
    // Once enabled, both play on alike.
    animator.SetEnabled(true);
    late.SetEnabled(true);
    Frames(4);
    EXPECT_EQ(lateSpine.GetTransform().LocalRotation(), spine.GetTransform().LocalRotation());
}

// The counterpart of the test above: with no frame run yet there is no evaluated pose to hand
// over, so binding must leave the joints as they stand, even though a state has been chosen.
TEST_F(Animating, ARigFoundBeforeAnyEvaluationKeepsItsRestPose) {
    SceneObject& other = world.CreateObject("other");
    Animator& late = other.AddComponent<Animator>();
    late.SetController(AnimatorController::FromJson(TestController(), "test"));
    late.SetBool("Running", true);
    late.Play("Run");
    SceneObject& lateSpine = world.CreateObject("Spine", &other);
    lateSpine.GetTransform().SetLocalRotation(QuatFromEuler({5, 0, 0}));
    // The spine was created after the controller was set, so it takes this call for the animator
    // to find it.
    late.Rebind();
    EXPECT_NEAR(AngleX(lateSpine), 5.0f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(AngleX(lateSpine), 15.0f, 1e-3f);  // Run's 10 degrees over the rest pose
}

// A rejected document must say which source it came from, the full path of the field and the
// reason, so that an author can find the entry.
TEST(AnimatorContent, MalformedControllersNameTheSourceAndField) {
    struct Case {
        const char* doc;
        const char* message;
    };
    // Several documents with a bad clip also have no layers. They still expect the clip's message,
    // so clips have to be checked before the layers field is required.
    const Case cases[] = {
        {R"({})", "npc.json: field 'layers': missing"},
        {R"({"layers": [{"states": [{"name": "A", "clip": "x"}]}]})",
         "npc.json: field 'layers[0].states[0].clip': no such clip"},
        {R"({"clips": {"c": {"length": 0}}, "layers": []})",
         "npc.json: field 'clips.c.length': expected a number from 0.001 to 3600, got 0"},
        {R"({"clips": {"c": {"length": 1}}, "layers": [{"states": [{"name": "A", "clip": "c", "speed": 1e20}]}]})",
         "npc.json: field 'layers[0].states[0].speed': expected a number from -1000 to 1000, got 1e+20"},
        {R"({"clips": {"c": {"length": 1, "tracks": {"Head": {"rotation": [[0.5, 1, 2, 3], [0.2, 0, 0, 0]]}}}}})",
         "npc.json: field 'clips.c.tracks.Head.rotation[1]': keys must be in ascending time"},
        {R"({"clips": {"c": {"length": 1, "tracks": {"Head": {"rotation": [[0, 1, 2]]}}}}})",
         "npc.json: field 'clips.c.tracks.Head.rotation[0]': expected [time, x, y, z]"},
        {R"({"clips": {"c": {"length": 1, "events": [{"time": 2, "function": "F"}]}}})",
         "npc.json: field 'clips.c.events[0].time': expected a normalised time from 0 to 1"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "when": {"Run": true}}]}]})",
         "npc.json: field 'layers[0].transitions[0].when.Run': no such parameter"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "B", "to": "A", "exitTime": 1}]}]})",
         "npc.json: field 'layers[0].transitions[0].from': no state \"B\""},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})",
         "npc.json: field 'layers[0].states[1].name': state \"A\" appears twice"},
    };
    for (const Case& c : cases) {
        // Reaching the line after the parse means the document was accepted. An exception of
        // another type is not caught here and fails the test through the framework.
        try {
            AnimatorController::FromJson(json::parse(c.doc), "npc.json");
            ADD_FAILURE() << "accepted " << c.doc;
        } catch (const AnimationContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The controllers the game ships with load and hold the states and
// parameters the gameplay code plays by name.
TEST(AnimatorContent, ShippedControllersHoldTheStatesTheGameUses) {
    struct Case {
        const char* path;
        std::vector<std::vector<std::string>> states;
        std::vector<std::string> parameters;
    };
    // The outer list of states is indexed by layer, so the player's Punch must be on layer 1 and
    // not merely somewhere in the controller.
    const Case cases[] = {
        {"animation/player",
         {{"Idle", "Running", "Bumping L", "Bumping R"}, {"Punch"}},
         {"Idle", "Running", "Bumping L", "Bumping R", "CustomControl"}},
        {"animation/crowd", {{"idle1", "idle2", "idleLoss", "chase", "angryIdle"}}, {}},
        {"animation/finalNPC", {{"angryIdle"}}, {}},
    };
    LogCapture log;
    for (const Case& c : cases) {
        auto controller = AnimatorController::Load(c.path);
        ASSERT_TRUE(controller) << c.path << ": " << (log.Lines().empty() ? "" : log.Lines().back().text);
        // Extra layers are allowed, but fewer must stop the test, because the loop below indexes
        // them.
        ASSERT_GE(controller->layers.size(), c.states.size());
        for (size_t l = 0; l < c.states.size(); ++l)
            for (const std::string& s : c.states[l])
                EXPECT_GE(controller->layers[l].FindState(s), 0) << c.path << " layer " << l << " lacks " << s;
        for (const std::string& p : c.parameters)
            EXPECT_GE(controller->FindParameter(p), 0) << c.path << " lacks " << p;
    }
    // A missing file is reported by an exception that names it, not by a null controller.
    try {
        AnimatorController::Load("animation/none");
        ADD_FAILURE() << "a missing controller loaded";
    } catch (const AnimationContentError& e) {
        EXPECT_NE(std::string(e.what()).find("none.json: the file is missing"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace bb
