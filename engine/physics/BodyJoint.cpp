/*
 * Publishes the joint's settings to reflection and ties its place in the physics world to enabling
 * and disabling. The constraint lives in the world's record of the joint, which Acting looks up.
 */
#include "engine/physics/BodyJoint.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace bb {

namespace {
// The enum values must match the order of JointKind.
const bool registered = TypeBuilder<BodyJoint>("BodyJoint")
                            .Field("connectedBody", &BodyJoint::connectedBody)
                            .Enum("kind", &BodyJoint::kind, {{"ConeTwist", 0}, {"Hinge", 1}})
                            .Field("axis", &BodyJoint::axis)
                            .Field("swingLimit", &BodyJoint::swingLimit)
                            .Field("twistLimit", &BodyJoint::twistLimit)
                            .Field("lowLimit", &BodyJoint::lowLimit)
                            .Field("highLimit", &BodyJoint::highLimit)
                            .Done();
}

// The record points back at this joint, so it must go before the memory does.
BodyJoint::~BodyJoint() { BodyJoint::OnDisable(); }

bool BodyJoint::Acting() const {
    const physics_detail::JointProxy* p = physics_detail::Find(*this);
    return p && p->constraint;
}

void BodyJoint::OnEnable() {
    if (PhysicsWorld* w = EnginePhysics()) w->Add(*this);
}

void BodyJoint::OnDisable() {
    // The id is also empty when the world was destroyed first, which leaves nothing to remove.
    if (proxy_.value.None()) return;
    if (PhysicsWorld* w = EnginePhysics()) w->Remove(*this);
}

}  // namespace bb
