// Joints: their registration, finding both bodies, the rest pose, and the
// constraint that acts while one of the bodies is physics-driven.
#include <algorithm>

#include "engine/core/objects/SceneObject.h"
#include "engine/physics/detail/Access.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace bb {

using physics_detail::Access;
using physics_detail::ToBt;
using Impl = PhysicsWorld::Impl;

void Impl::AddJoint(BodyJoint& j) {
    if (Find(j)) return;
    JointProxy& p = joints.Add(Access::Id(j));
    p.joint = &j;
    p.seq = nextJointSeq++;
    freshJoints.emplace_back(&j);
    ResolveJoint(p);
    RefreshJoint(p);
    TrackJoint(p);
}

void Impl::RemoveJoint(BodyJoint& j) {
    JointProxy* p = Find(j);
    if (!p) return;
    UnresolveJoint(*p);
    pendingJoints.erase(p->seq);
    const ProxyId id = Access::Id(j);
    Access::Id(j) = {};
    joints.Remove(id);
}

void Impl::ResolveJoint(JointProxy& j) {
    if (j.own && j.connected) return;
    BodyJoint& joint = *j.joint;
    RigidBody* own = joint.Object().GetComponent<RigidBody>();
    RigidBody* other = joint.connectedBody.Get();
    BodyProxy* ownProxy = own ? Find(*own) : nullptr;
    BodyProxy* otherProxy = other ? Find(*other) : nullptr;
    if (own == other || !ownProxy || !otherProxy) return;
    j.own = ownProxy;
    j.connected = otherProxy;
    j.own->joints.push_back(&j);
    j.connected->joints.push_back(&j);
    // A body with a joint is a rigid body, whatever its mode.
    for (BodyProxy* b : {j.own, j.connected})
        if (b->light) RebuildBody(*b);
    auto& rest = Access::Rest(joint);
    if (!rest.taken) {
        // The rest pose is the pose the joint first meets both bodies in.
        const Transform& mine = joint.Object().GetTransform();
        const Transform& theirs = other->Object().GetTransform();
        rest.pivotInConnected = theirs.InverseTransformPoint(mine.Position());
        rest.turnInConnected = glm::inverse(theirs.Rotation()) * mine.Rotation();
        rest.taken = true;
    }
    TrackJoint(j);
}

void Impl::UnresolveJoint(JointProxy& j) {
    if (j.constraint) {
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    for (BodyProxy* b : {j.own, j.connected})
        if (b) std::erase(b->joints, &j);
    j.own = j.connected = nullptr;
    TrackJoint(j);
}

void Impl::TrackJoint(JointProxy& j) {
    if (j.own && j.connected)
        pendingJoints.erase(j.seq);
    else
        pendingJoints.emplace(j.seq, &j);
    if (j.constraint)
        actingJoints.emplace(j.seq, &j);
    else
        actingJoints.erase(j.seq);
}

// Resolves and refreshes, in registration order, the joints still missing a
// body; a resolved joint has both its bodies, and a new one changes nothing
// for it, so a crowd of rigs, idle or fallen, is never walked.
void Impl::RefreshJointsForNewBody() {
    if (pendingJoints.empty()) return;
    std::vector<JointProxy*> todo;
    todo.reserve(pendingJoints.size());
    for (const auto& entry : pendingJoints) todo.push_back(entry.second);
    for (JointProxy* j : todo) {
        ResolveJoint(*j);
        RefreshJoint(*j);
    }
}

void Impl::RefreshJoint(JointProxy& j) {
    const bool act = j.own && j.connected && (!j.own->rb->IsKinematic() || !j.connected->rb->IsKinematic());
    if (j.constraint) {
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
        actingJoints.erase(j.seq);
    }
    if (!act) {
        // A kinematic body that only its joints kept in the world may leave it.
        for (BodyProxy* b : {j.own, j.connected})
            if (b) UpdateDormancy(*b);
        return;
    }

    BodyJoint& joint = *j.joint;
    const auto& rest = Access::Rest(joint);
    // A dormant body gets its rigid body now; joining the world follows below.
    EnsureBody(*j.own);
    EnsureBody(*j.connected);
    // Frames in body space: a body sits at its object's origin plus the shaping collider's centre.
    auto bodyFrame = [](const BodyProxy& b, const glm::vec3& localPivot, const glm::quat& localFrame) {
        const glm::vec3 scale = b.object->GetTransform().LossyScale();
        const glm::vec3 center = b.primary ? b.primary->collider->center : glm::vec3(0.0f);
        return btTransform(ToBt(localFrame), ToBt((localPivot - center) * scale));
    };
    // Bullet turns cone-twists about the frames' x axis and hinges about their z axis.
    const glm::vec3 axis = glm::length(joint.axis) > 1e-6f ? glm::normalize(joint.axis) : glm::vec3(0, 1, 0);
    const glm::vec3 base = joint.kind == JointKind::Hinge ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    const glm::quat inOwn(base, axis);
    const btTransform frameOwn = bodyFrame(*j.own, glm::vec3(0.0f), inOwn);
    const btTransform frameOther = bodyFrame(*j.connected, rest.pivotInConnected, rest.turnInConnected * inOwn);
    if (joint.kind == JointKind::Hinge) {
        auto hinge = std::make_unique<btHingeConstraint>(*j.connected->body, *j.own->body, frameOther, frameOwn);
        // Bullet measures the angle of the first body against the second, the
        // reverse of ours (this body turned about the axis, right-handed).
        hinge->setLimit(glm::radians(-joint.highLimit), glm::radians(-joint.lowLimit));
        j.constraint = std::move(hinge);
    } else {
        auto cone = std::make_unique<btConeTwistConstraint>(*j.connected->body, *j.own->body, frameOther, frameOwn);
        const float swing = glm::radians(std::clamp(joint.swingLimit, 0.0f, 179.0f));
        cone->setLimit(swing, swing, glm::radians(std::clamp(joint.twistLimit, 0.0f, 179.0f)));
        j.constraint = std::move(cone);
    }
    world.addConstraint(j.constraint.get(), true);
    actingJoints.emplace(j.seq, &j);
    // Both bodies take part while the joint acts.
    for (BodyProxy* b : {j.own, j.connected}) UpdateDormancy(*b);
    j.own->body->activate(true);
    j.connected->body->activate(true);
}

}  // namespace bb
