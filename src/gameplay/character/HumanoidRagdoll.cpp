/*
 * Describes, as plain data, the two sets of physics bodies a built person can fall with; nothing
 * is simulated here. The full set follows the limbs and gives its joints separate limits, while
 * the small one trades that detail for three boxes. Both refer to joints by name, so the strings
 * must match the object names that BuildHumanoid creates, and both list a parent before the bones
 * that hang from it.
 */
#include "src/gameplay/character/HumanoidRagdoll.h"

#include <string>

namespace bb::game {

namespace {

// Fills a limb bone that runs from joint to tip. The radii passed in equal those of the limb
// meshes in Humanoid.cpp, such as 0.058 for the upper arm, so a change of limb thickness there has
// to be repeated here.
RagdollBone Capsule(std::string joint, std::string parent, std::string tip, float radius, float share) {
    RagdollBone b;
    b.joint = std::move(joint);
    b.parent = std::move(parent);
    b.tip = std::move(tip);
    b.radius = radius;
    b.massShare = share;
    return b;
}

}  // namespace

RagdollDef HumanoidRagdoll() {
    RagdollDef d;
    RagdollBone hips;
    hips.joint = "Hips";
    hips.shape = RagdollBone::Shape::Box;
    hips.size = {0.3f, 0.2f, 0.2f};
    hips.center = {0.0f, 0.0f, 0.0f};
    hips.massShare = 0.17f;
    d.bones.push_back(hips);
    RagdollBone chest;
    chest.joint = "Chest";
    // Spine carries no body, so the chest hangs straight from the hips; the head skips Neck in the
    // same way.
    chest.parent = "Hips";
    chest.shape = RagdollBone::Shape::Box;
    chest.size = {0.36f, 0.34f, 0.2f};
    chest.center = {0.0f, 0.15f, 0.0f};
    chest.massShare = 0.22f;
    chest.swingLimit = 25.0f;
    chest.twistLimit = 15.0f;
    d.bones.push_back(chest);
    RagdollBone head;
    head.joint = "Head";
    head.parent = "Chest";
    head.shape = RagdollBone::Shape::Sphere;
    head.radius = 0.12f;
    head.center = {0.0f, 0.1f, 0.0f};
    head.massShare = 0.08f;
    head.swingLimit = 40.0f;
    head.twistLimit = 30.0f;
    d.bones.push_back(head);
    for (const char* side : {".L", ".R"}) {
        const std::string s = side;
        RagdollBone upperArm = Capsule("UpperArm" + s, "Chest", "LowerArm" + s, 0.058f, 0.04f);
        upperArm.swingLimit = 80.0f;
        upperArm.twistLimit = 40.0f;
        d.bones.push_back(upperArm);
        RagdollBone lowerArm = Capsule("LowerArm" + s, "UpperArm" + s, "Hand" + s, 0.05f, 0.03f);
        lowerArm.kind = JointKind::Hinge;
        // About +x, a limb hanging along -y swings to +z at -90 degrees and to -z at +90, which is
        // why the elbow's range is negative and the knee's positive.
        lowerArm.axis = {1.0f, 0.0f, 0.0f};
        lowerArm.lowLimit = -140.0f;  // the forearm folds forward
        lowerArm.highLimit = 0.0f;
        d.bones.push_back(lowerArm);
    }
    for (const char* side : {".L", ".R"}) {
        const std::string s = side;
        RagdollBone upperLeg = Capsule("UpperLeg" + s, "Hips", "LowerLeg" + s, 0.078f, 0.1f);
        upperLeg.swingLimit = 50.0f;
        upperLeg.twistLimit = 15.0f;
        d.bones.push_back(upperLeg);
        RagdollBone lowerLeg = Capsule("LowerLeg" + s, "UpperLeg" + s, "Foot" + s, 0.064f, 0.08f);
        lowerLeg.kind = JointKind::Hinge;
        lowerLeg.axis = {1.0f, 0.0f, 0.0f};
        lowerLeg.lowLimit = 0.0f;  // the shin folds backward
        lowerLeg.highLimit = 140.0f;
        d.bones.push_back(lowerLeg);
    }
    return d;
}

RagdollDef PlayRagdoll(int layer) {
    RagdollDef d;
    d.totalMass = 3.0f;
    d.layer = layer;
    d.ownGroup = false;
    d.restorePose = false;
    // The ragdoll layer meets only the ground, whose triggers wait for the
    // final character: animated bones would only crowd the broad phase.
    d.dormantWhileAnimated = true;
    const struct {
        const char* joint;
        const char* parent;
        glm::vec3 size;
    } parts[] = {
        {"Hips", "", {0.36f, 0.25f, 0.22f}},
        {"Chest", "Hips", {0.42f, 0.45f, 0.25f}},
        {"Head", "Chest", {0.26f, 0.28f, 0.26f}},
    };
    for (const auto& p : parts) {
        RagdollBone b;
        b.joint = p.joint;
        b.parent = p.parent;
        b.shape = RagdollBone::Shape::Box;
        b.size = p.size;
        // Equal shares split the total of 3 evenly, which gives 1 per box.
        b.massShare = 1.0f;
        d.bones.push_back(b);
    }
    return d;
}

}  // namespace bb::game
