/*
 * Rigs a character with bodies, colliders and joints from a bone definition, and supplies a ready
 * definition for a humanoid. Build checks the joint and tip names first, adds a shape and a
 * kinematic body per bone, and then connects the bones, since a joint needs both of its bodies to
 * exist. The parts are added one by one with no world batch around them, so each joint is toggled
 * once it is fully set. SetLimp later works through the stored body handles.
 */
#include "engine/physics/RagdollRig.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/core/Context.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace bb {

namespace {

const bool registered = TypeBuilder<RagdollRig>("RagdollRig").Refs(&RagdollRig::bodies).Done();

// Every rig gets its own body group, counted in the engine context.
struct RigGroups {
    // Counting from 1 keeps every rig out of group 0, which means no group.
    int next = 1;
};

// Tests each child before descending into it and stops at the first match, so a repeated name
// resolves to the earliest one in that order. Returns null when no object below root has the name.
SceneObject* FindDescendant(SceneObject& root, const std::string& name) {
    for (SceneObject* c : root.Children()) {
        if (c->Name() == name) return c;
        if (SceneObject* f = FindDescendant(*c, name)) return f;
    }
    return nullptr;
}

// Leaves the shape at its default, Capsule, and the joint at ConeTwist with default limits;
// callers then set what differs. The tip must name an existing object, or Build rejects the whole
// definition.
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

// Lists each parent before its children, with the hips first, so the hips become the first entry
// of Bodies(). The mass shares add up to 0.97, not 1; Build divides by the sum, so with the
// default total of 20 the hips weigh 20 * 0.17 / 0.97, about 3.5.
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
        // The lower arm's joint doubles as the tip that ends this capsule. Hands, like the feet
        // below, serve only as tips and get no body of their own.
        RagdollBone upperArm = Capsule("UpperArm" + s, "Chest", "LowerArm" + s, 0.058f, 0.04f);
        upperArm.swingLimit = 80.0f;
        upperArm.twistLimit = 40.0f;
        d.bones.push_back(upperArm);
        RagdollBone lowerArm = Capsule("LowerArm" + s, "UpperArm" + s, "Hand" + s, 0.05f, 0.03f);
        lowerArm.kind = JointKind::Hinge;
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
        // Same local axis as the elbow but with the range on the other side of zero, so knee and
        // elbow fold in opposite directions.
        lowerLeg.axis = {1.0f, 0.0f, 0.0f};
        lowerLeg.lowLimit = 0.0f;  // the shin folds backward
        lowerLeg.highLimit = 140.0f;
        d.bones.push_back(lowerLeg);
    }
    return d;
}

bool RagdollRig::Build(const RagdollDef& def) {
    SceneObject& root = Object();
    std::vector<SceneObject*> joints, tips;
    float shares = 0.0f;
    // Nothing is added until every joint and tip is found, so a failed Build leaves the character
    // as it was. Parent names are not checked here.
    for (const RagdollBone& b : def.bones) {
        SceneObject* j = FindDescendant(root, b.joint);
        SceneObject* tip = b.tip.empty() ? nullptr : FindDescendant(root, b.tip);
        if (!j || (!b.tip.empty() && !tip)) {
            EngineLog().Error("ragdoll of '" + root.Name() + "': no joint named '" + (j ? b.tip : b.joint) + "'");
            return false;
        }
        joints.push_back(j);
        tips.push_back(tip);
        shares += std::max(0.0f, b.massShare);
    }
    const int group = Ctx().Statics<RigGroups>().next++;
    bodies.clear();
    for (size_t i = 0; i < def.bones.size(); ++i) {
        const RagdollBone& b = def.bones[i];
        SceneObject& j = *joints[i];
        // A capsule needs a tip to get its direction and length; without one the bone falls
        // through to the box branch and uses size and center.
        if (b.shape == RagdollBone::Shape::Capsule && tips[i]) {
            const glm::vec3 d = j.GetTransform().InverseTransformPoint(tips[i]->GetTransform().Position());
            const glm::vec3 a = glm::abs(d);
            // Picks the largest component of the offset to the tip, in the joint's local space. An
            // offset of (0.25, 0.05, 0) with radius 0.06 gives axis 0 and height 0.31, centered
            // halfway at (0.125, 0.025, 0).
            const int axis = a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
            auto& c = j.AddComponent<CapsuleCollider>();
            c.center = d * 0.5f;
            c.radius = b.radius;
            c.height = a[axis] + b.radius;
            c.axis = axis;
            c.ApplyChanges();
        } else if (b.shape == RagdollBone::Shape::Sphere) {
            auto& c = j.AddComponent<SphereCollider>();
            c.center = b.center;
            c.radius = b.radius;
            c.ApplyChanges();
        } else {
            auto& c = j.AddComponent<BoxCollider>();
            c.center = b.center;
            c.size = b.size;
            c.ApplyChanges();
        }
        auto& body = j.AddComponent<RigidBody>();
        body.SetCollisionGroup(group);
        // Has no effect on the SetKinematic(true) below, because a pose is saved only when a body
        // goes physics-driven.
        body.restorePoseOnKinematic = true;
        body.SetMass(def.totalMass * (shares > 0 ? std::max(0.0f, b.massShare) / shares : 1.0f / def.bones.size()));
        body.SetKinematic(true);
        bodies.emplace_back(&body);
    }
    for (size_t i = 0; i < def.bones.size(); ++i) {
        const RagdollBone& b = def.bones[i];
        if (b.parent.empty()) continue;
        SceneObject* parent = FindDescendant(root, b.parent);
        // A bone whose parent is not found, or carries no body, keeps its own body but gets no
        // joint.
        RigidBody* parentBody = parent ? parent->GetComponent<RigidBody>() : nullptr;
        if (!parentBody) continue;
        auto& joint = joints[i]->AddComponent<BodyJoint>();
        joint.connectedBody = parentBody;
        joint.kind = b.kind;
        // The twist axis runs along the bone; a hinge turns about its own axis.
        glm::vec3 along = tips[i] ? joints[i]->GetTransform().InverseTransformPoint(tips[i]->GetTransform().Position())
                                  : b.center;
        if (glm::length(along) < 1e-5f) along = {0.0f, 1.0f, 0.0f};
        joint.axis = b.kind == JointKind::Hinge ? b.axis : glm::normalize(along);
        joint.swingLimit = b.swingLimit;
        joint.twistLimit = b.twistLimit;
        joint.lowLimit = b.lowLimit;
        joint.highLimit = b.highLimit;
        // The toggle must stay after all the settings above, so that enabling the joint again sees
        // its connected body, axis and limits.
        joint.SetEnabled(false);  // takes its rest pose now, once the body exists
        joint.SetEnabled(true);
    }
    limp_ = false;
    return true;
}

void RagdollRig::SetLimp(bool limp) {
    limp_ = limp;
    // Handles whose body is gone give null and are skipped. A registered body already in the
    // requested mode returns early, so going limp twice does not overwrite the saved pose.
    for (const Handle<RigidBody>& h : bodies)
        if (RigidBody* b = h.Get()) b->SetKinematic(!limp);
}

}  // namespace bb
