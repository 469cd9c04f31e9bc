/*
 * Puts a five-body ragdoll on a small skeleton and checks it while animated, while limp and after
 * it is handed back. Apart from the missing-joint case, the tests build the skeleton, add a
 * Ragdoll and call Build with the layout from TorsoAndArm, sometimes changed first; SetLimp then
 * passes the bones to physics or back, with frames run in between. Results are read from bone
 * transforms, body flags, the count of acting joints and the trigger lines in events.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/BodyJoint.h"
#include "engine/physics/Ragdoll.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace bb {
namespace {

// A skeleton with a person's proportions; the ragdolls below rig part of it.
SceneObject& BuildSkeleton(World& world, glm::vec3 at) {
    SceneObject& root = world.CreateObject("Character");
    root.GetTransform().SetPosition(at);
    auto joint = [&](SceneObject& parent, const std::string& name, glm::vec3 local) -> SceneObject& {
        SceneObject& j = world.CreateObject(name, &parent);
        j.GetTransform().SetLocalPosition(local);
        return j;
    };
    SceneObject& hips = joint(root, "Hips", {0, 0.95f, 0});
    SceneObject& spine = joint(hips, "Spine", {0, 0.08f, 0});
    SceneObject& chest = joint(spine, "Chest", {0, 0.2f, 0});
    SceneObject& neck = joint(chest, "Neck", {0, 0.3f, 0});
    joint(neck, "Head", {0, 0.07f, 0});
    for (int side : {-1, 1}) {
        const std::string s = side < 0 ? ".L" : ".R";
        SceneObject& upperArm = joint(chest, "UpperArm" + s, {side * 0.26f, 0.25f, 0});
        // The arm hangs along its local -y, so a turn about z by 7 degrees on the right and -7 on
        // the left tilts both hands away from the body.
        upperArm.GetTransform().SetLocalEulerAngles({0, 0, side * 7.0f});
        SceneObject& lowerArm = joint(upperArm, "LowerArm" + s, {0, -0.29f, 0});
        joint(lowerArm, "Hand" + s, {0, -0.27f, 0});
        SceneObject& upperLeg = joint(hips, "UpperLeg" + s, {side * 0.1f, -0.04f, 0});
        SceneObject& lowerLeg = joint(upperLeg, "LowerLeg" + s, {0, -0.43f, 0});
        joint(lowerLeg, "Foot" + s, {0, -0.42f, 0});
    }
    return root;
}

// Five bodies: hips, chest and head down the middle, the right arm as a
// cone-twist shoulder and a hinged elbow.
RagdollDef TorsoAndArm() {
    RagdollDef d;
    d.totalMass = 12.0f;
    const auto bone = [&](const char* joint, const char* parent, RagdollBone::Shape shape,
                          float share) -> RagdollBone& {
        RagdollBone b;
        b.joint = joint;
        b.parent = parent;
        b.shape = shape;
        b.massShare = share;
        // The returned reference points into d.bones, and the next push_back may move the vector's
        // storage, so finish setting one bone before adding another. The five shares add up to 1.
        d.bones.push_back(b);
        return d.bones.back();
    };
    bone("Hips", "", RagdollBone::Shape::Box, 0.3f).size = {0.3f, 0.2f, 0.2f};
    // A bone's parent is the bone it is joined to, not the next joint up the skeleton: Spine lies
    // between Hips and Chest, Neck between Chest and Head, and neither has a body.
    RagdollBone& chest = bone("Chest", "Hips", RagdollBone::Shape::Box, 0.35f);
    chest.size = {0.36f, 0.34f, 0.2f};
    chest.center = {0, 0.15f, 0};
    RagdollBone& head = bone("Head", "Chest", RagdollBone::Shape::Sphere, 0.15f);
    head.radius = 0.12f;
    head.center = {0, 0.1f, 0};
    RagdollBone& upper = bone("UpperArm.R", "Chest", RagdollBone::Shape::Capsule, 0.12f);
    upper.tip = "LowerArm.R";
    upper.radius = 0.058f;
    upper.swingLimit = 80.0f;
    RagdollBone& lower = bone("LowerArm.R", "UpperArm.R", RagdollBone::Shape::Capsule, 0.08f);
    lower.tip = "Hand.R";
    lower.radius = 0.05f;
    lower.kind = JointKind::Hinge;
    lower.axis = {1, 0, 0};
    // A negative turn about +x brings a hanging forearm forward, toward +z, so the elbow folds by
    // up to 140 degrees to the front.
    lower.lowLimit = -140.0f;
    return d;
}

class Ragdolls : public test::PhysicsTest {};

TEST_F(Ragdolls, GoesLimpSettlesWithoutExplodingAndStandsUpAgain) {
    SceneObject& ground = Object("ground", {0, -0.5f, 0});
    Box(ground, {40, 1, 40}, false);
    SceneObject& character = BuildSkeleton(Objects(), {0, 0, 0});
    auto& rig = character.AddComponent<Ragdoll>();
    ASSERT_TRUE(rig.Build(TorsoAndArm()));
    ASSERT_EQ(rig.Bodies().size(), 5u);
    SceneObject& head = *character.FindChild("Hips/Spine/Chest/Neck/Head");
    const glm::vec3 headStart = head.GetTransform().Position();
    const glm::vec3 headLocal = head.GetTransform().LocalPosition();
    Frame(10);
    EXPECT_EQ(head.GetTransform().Position(), headStart) << "kinematic bones hold the animated pose";
    EXPECT_EQ(Physics().Stats().joints, 0u) << "joints rest while the rig is kinematic";

    rig.SetLimp(true);
    // The push comes after SetLimp, since an impulse does not move a kinematic body.
    rig.Bodies()[1]->AddImpulse({0, 0, -8});
    // Five bodies with one root, the hips, make four joints, and they count as acting before any
    // frame has run.
    EXPECT_EQ(Physics().Stats().joints, 4u);
    Frame(360);
    test::ExpectLyingStill(rig, 3.0f);
    // The bones stay joined: no bone ends up far from the bone it hangs from.
    SceneObject& upperArm = *character.FindChild("Hips/Spine/Chest/UpperArm.R");
    SceneObject& lowerArm = *upperArm.FindChild("LowerArm.R");
    // 0.29 is the lower arm's local offset in BuildSkeleton; the 0.05 leaves room for the joint to
    // give a little.
    EXPECT_NEAR(glm::distance(upperArm.GetTransform().Position(), lowerArm.GetTransform().Position()), 0.29f, 0.05f);
    EXPECT_TRUE(events.empty());

    rig.SetLimp(false);
    // No frame has run since SetLimp, so the call itself must put the local pose back.
    EXPECT_EQ(head.GetTransform().LocalPosition(), headLocal);
    Frame(5);
    EXPECT_NEAR(glm::distance(head.GetTransform().Position(), headStart), 0.0f, 1e-4f) << "back in its own pose";
    EXPECT_EQ(Physics().Stats().joints, 0u);
    for (const Handle<RigidBody>& h : rig.Bodies()) EXPECT_TRUE(h->IsKinematic());
}

TEST_F(Ragdolls, KinematicBonesFollowTheAnimationIntoTriggers) {
    SceneObject& character = BuildSkeleton(Objects(), {0, 0, 0});
    auto& rig = character.AddComponent<Ragdoll>();
    ASSERT_TRUE(rig.Build(TorsoAndArm()));
    // Where the right hand will be once the arm is raised forward.
    SceneObject& arm = *character.FindChild("Hips/Spine/Chest/UpperArm.R");
    SceneObject& hand = *arm.FindChild("LowerArm.R/Hand.R");
    const glm::quat rest = arm.GetTransform().LocalRotation();
    // Poses the arm just to read the hand's place, with no frame run before it is put back. The
    // shoulder is at x 0.26 and y 0.95 + 0.08 + 0.2 + 0.25 = 1.48; turned -90 degrees about x, the
    // 0.29 + 0.27 long arm points along +z, which gives reach = (0.26, 1.48, 0.56).
    arm.GetTransform().SetLocalEulerAngles({-90, 0, 0});
    const glm::vec3 reach = hand.GetTransform().Position();
    arm.GetTransform().SetLocalRotation(rest);
    SceneObject& sensor = Object("sensor", reach);
    Sphere(sensor, 0.1f, true);
    Frame(2);
    EXPECT_TRUE(events.empty());
    // A clip turns the joint by its local rotation only; the bones below follow.
    arm.GetTransform().SetLocalEulerAngles({-90, 0, 0});
    Frame();
    // One line is expected, since the bones carry no log of their own, and it names the lower arm
    // because Hand.R has no body.
    EXPECT_EQ(events, (std::vector<std::string>{Line(FrameNo(), "sensor", "enter", "LowerArm.R")}));
}

// A crowd's animated bones cost nothing: a dormant layout's bones meet no
// trigger while animated, join physics to fall and land when limp, with their
// joints acting, and leave again once they stand up.
TEST_F(Ragdolls, DormantBonesTakePartOnlyWhileLimp) {
    SceneObject& ground = Object("ground", {0, -0.5f, 0});
    Box(ground, {40, 1, 40}, false);
    SceneObject& character = BuildSkeleton(Objects(), {0, 0, 0});
    RagdollDef def = TorsoAndArm();
    def.dormantWhileAnimated = true;
    auto& rig = character.AddComponent<Ragdoll>();
    ASSERT_TRUE(rig.Build(def));
    SceneObject& hips = *character.FindChild("Hips");
    // Centred on the hips, so bones that took part would be inside it from the start.
    SceneObject& sensor = Object("sensor", hips.GetTransform().Position());
    Sphere(sensor, 0.5f, true);
    Frame(2);
    hips.GetTransform().SetLocalEulerAngles({0, 30, 0});  // animated moves are passed over
    Frame(2);
    EXPECT_TRUE(events.empty());
    for (const Handle<RigidBody>& h : rig.Bodies()) EXPECT_TRUE(h->Dormant()) << h->Object().Name();

    rig.SetLimp(true);
    for (const Handle<RigidBody>& h : rig.Bodies()) EXPECT_FALSE(h->Dormant()) << h->Object().Name();
    EXPECT_EQ(Physics().Stats().joints, 4u);
    Frame();
    // Several bones may enter in the same frame, so the line is looked for among the others.
    EXPECT_NE(std::find(events.begin(), events.end(), Line(FrameNo(), "sensor", "enter", "Hips")), events.end());
    Frame(300);
    for (const Handle<RigidBody>& h : rig.Bodies()) {
        const glm::vec3 p = h->Object().GetTransform().Position();
        EXPECT_GT(p.y, -0.05f) << h->Object().Name() << " lands on the ground";
        EXPECT_LT(p.y, 0.6f) << h->Object().Name() << " lies down";
    }

    rig.SetLimp(false);
    EXPECT_EQ(Physics().Stats().joints, 0u);
    for (const Handle<RigidBody>& h : rig.Bodies()) EXPECT_TRUE(h->Dormant()) << h->Object().Name();
    Frame();
    // Lines from the fall and from leaving physics are dropped, so the last check sees only the
    // move below.
    events.clear();
    // The hips stand 0.95 above the root, so this puts them at the sensor's centre.
    character.GetTransform().SetPosition(sensor.GetTransform().Position() - glm::vec3(0, 0.95f, 0));
    Frame(3);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(events.empty()) << events.front();
}

// A layout may put its bones on a layer and leave them where they fell when
// they turn kinematic again (the animation then moves them).
TEST_F(Ragdolls, LayoutCanSetTheLayerAndKeepTheFallenPose) {
    SceneObject& ground = Object("ground", {0, -0.5f, 0});
    Box(ground, {40, 1, 40}, false);
    SceneObject& character = BuildSkeleton(Objects(), {0, 0, 0});
    RagdollDef def = TorsoAndArm();
    def.layer = 5;
    def.restorePose = false;
    auto& rig = character.AddComponent<Ragdoll>();
    ASSERT_TRUE(rig.Build(def));
    for (const Handle<RigidBody>& h : rig.Bodies()) EXPECT_EQ(h->Object().Layer(), 5) << h->Object().Name();
    SceneObject& head = *character.FindChild("Hips/Spine/Chest/Neck/Head");
    const glm::vec3 standing = head.GetTransform().Position();
    rig.SetLimp(true);
    Frame(240);
    const glm::vec3 fallen = head.GetTransform().Position();
    // Without a real fall the last check would hold even if the pose had been restored.
    ASSERT_GT(glm::distance(fallen, standing), 0.3f);
    rig.SetLimp(false);
    Frame(2);
    EXPECT_NEAR(glm::distance(head.GetTransform().Position(), fallen), 0.0f, 1e-4f);
}

TEST_F(Ragdolls, MissingJointIsReportedAndNothingIsAdded) {
    SceneObject& character = Objects().CreateObject("Character");
    // Hips exists, so the first bone of the layout has its joint and the second does not; the body
    // count of 0 below shows that the hips got none either.
    Objects().CreateObject("Hips", &character);
    auto& rig = character.AddComponent<Ragdoll>();
    LogCapture log;
    EXPECT_FALSE(rig.Build(TorsoAndArm()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Character': no joint named 'Chest'"));
    EXPECT_EQ(Physics().Stats().bodies, 0u);
}

// A fallen rig falls the same whatever else joins the world meanwhile: bodies
// registering elsewhere (a crowd getting bodies near the player) leave its
// acting joints as they are.
TEST_F(Ragdolls, FallIsTheSameWhateverElseJoinsTheWorld) {
    std::vector<glm::vec3> fallen[2];
    for (int others = 0; others < 2; ++others) {
        Fresh();
        SceneObject& ground = Object("ground", {0, -0.5f, 0});
        Box(ground, {40, 1, 40}, false);
        SceneObject& character = BuildSkeleton(Objects(), {0, 0, 0});
        auto& rig = character.AddComponent<Ragdoll>();
        ASSERT_TRUE(rig.Build(TorsoAndArm()));
        Frame();
        rig.SetLimp(true);
        rig.Bodies()[1]->AddImpulse({0, 0, -8});
        for (int i = 0; i < 90; ++i) {
            if (others && i % 5 == 0) {
                SceneObject& o = Objects().CreateObject("other", nullptr);
                // The bodies come at i = 0, 5, up to 85, so 18 of them stand at x 30 to 115,
                // beyond the ground's edge at 20 and clear of the rig.
                o.GetTransform().SetPosition({30.0f + i, 0, 30});
                o.AddComponent<BoxCollider>();
                o.AddComponent<RigidBody>().SetKinematic(true);
            }
            Frame();
        }
        for (const Handle<RigidBody>& h : rig.Bodies()) fallen[others].push_back(h->Object().GetTransform().Position());
    }
    // Compared with no tolerance, so even a tiny shift in the solver's results fails the test.
    EXPECT_EQ(fallen[0], fallen[1]);
}

}  // namespace
}  // namespace bb
