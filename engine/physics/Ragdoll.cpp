/*
 * Turns a layout of bones into colliders, rigid bodies and joints on a character's named objects.
 * A first pass finds every joint and tip, so a missing one ends the build before anything is
 * added. A second gives each bone its collider and body, and a third links the bodies, which by
 * then all exist, whatever their order in the layout. SetLimp later switches them through the
 * handles that Build kept.
 */
#include "engine/physics/Ragdoll.h"

#include <cmath>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace bb {

namespace {

const bool registered = TypeBuilder<Ragdoll>("Ragdoll").Refs(&Ragdoll::bodies).Done();

// Every ragdoll gets its own body group, counted in the engine context.
struct RigGroups {
    // Starts at 1 because group 0 means no group to a RigidBody.
    int next = 1;
};

// Searches depth first: a child, then everything below it, then the next sibling. Of two objects
// with the same name the first on that path wins, and the root itself never matches.
SceneObject* FindDescendant(SceneObject& root, const std::string& name) {
    for (SceneObject* c : root.Children()) {
        if (c->Name() == name) return c;
        if (SceneObject* f = FindDescendant(*c, name)) return f;
    }
    return nullptr;
}

}  // namespace

bool Ragdoll::Build(const RagdollDef& def) {
    SceneObject& root = Object();
    std::vector<SceneObject*> joints, tips;
    float shares = 0.0f;
    for (const RagdollBone& b : def.bones) {
        SceneObject* j = FindDescendant(root, b.joint);
        SceneObject* tip = b.tip.empty() ? nullptr : FindDescendant(root, b.tip);
        if (!j || (!b.tip.empty() && !tip)) {
            EngineLog().Error("ragdoll of '" + root.Name() + "': no joint named '" + (j ? b.tip : b.joint) + "'");
            return false;
        }
        // Both lists stay in step with def.bones, so one index serves all three; a bone without a
        // tip holds null.
        joints.push_back(j);
        tips.push_back(tip);
        shares += std::max(0.0f, b.massShare);
    }
    const int group = def.ownGroup ? Ctx().Statics<RigGroups>().next++ : 0;
    // One batch: the parts join physics with their shapes, bodies and joints
    // already set, and every joint takes its rest pose once its bodies exist.
    World& world = root.GetWorld();
    world.BeginBuild();
    bodies.clear();
    for (size_t i = 0; i < def.bones.size(); ++i) {
        const RagdollBone& b = def.bones[i];
        SceneObject& j = *joints[i];
        if (def.layer >= 0) j.SetLayer(def.layer);
        // A capsule bone without a tip falls through to the last branch and gets a box.
        if (b.shape == RagdollBone::Shape::Capsule && tips[i]) {
            const glm::vec3 d = j.GetTransform().InverseTransformPoint(tips[i]->GetTransform().Position());
            const glm::vec3 a = glm::abs(d);
            // A capsule lies along one local axis, so the largest part of the offset to the tip
            // picks it, x before y before z on a tie. An offset of (0.1, -0.4, 0) with radius 0.06
            // gives axis 1, center (0.05, -0.2, 0) and height 0.46.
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
        if (def.ownGroup) body.SetCollisionGroup(group);
        body.restorePoseOnKinematic = def.restorePose;
        body.dormantWhileKinematic = def.dormantWhileAnimated;
        // Shares are relative and need not add up to 1: with a total of 20, shares 0.3 and 0.1
        // give 15 and 5. If none is positive, the bones split the total equally.
        body.SetMass(def.totalMass * (shares > 0 ? std::max(0.0f, b.massShare) / shares : 1.0f / def.bones.size()));
        body.SetKinematic(true);
        bodies.emplace_back(&body);
    }
    for (size_t i = 0; i < def.bones.size(); ++i) {
        const RagdollBone& b = def.bones[i];
        if (b.parent.empty()) continue;
        SceneObject* parent = FindDescendant(root, b.parent);
        RigidBody* parentBody = parent ? parent->GetComponent<RigidBody>() : nullptr;
        if (!parentBody) continue;
        auto& joint = joints[i]->AddComponent<BodyJoint>();
        joint.connectedBody = parentBody;
        joint.kind = b.kind;
        // The twist axis runs along the bone; a hinge turns about its own axis.
        glm::vec3 along =
            tips[i] ? joints[i]->GetTransform().InverseTransformPoint(tips[i]->GetTransform().Position()) : b.center;
        // Normalizing a near-zero vector would give an unusable axis, so a bone without a
        // direction twists about local y.
        if (glm::length(along) < 1e-5f) along = {0.0f, 1.0f, 0.0f};
        joint.axis = b.kind == JointKind::Hinge ? b.axis : glm::normalize(along);
        joint.swingLimit = b.swingLimit;
        joint.twistLimit = b.twistLimit;
        joint.lowLimit = b.lowLimit;
        joint.highLimit = b.highLimit;
    }
    world.EndBuild(joints);
    limp_ = false;
    return true;
}

void Ragdoll::SetLimp(bool limp) {
    limp_ = limp;
    for (const Handle<RigidBody>& h : bodies)
        if (RigidBody* b = h.Get()) b->SetKinematic(!limp);
}

}  // namespace bb
