#include "engine/physics/BodyJoint.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace bb {

namespace {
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

// A copy keeps the limits and, inside a cloned tree, is remapped to the copied body;
// it takes its own rest pose.
BodyJoint::BodyJoint(const BodyJoint& o)
    : Component(o), connectedBody(o.connectedBody), kind(o.kind), axis(o.axis), swingLimit(o.swingLimit),
      twistLimit(o.twistLimit), lowLimit(o.lowLimit), highLimit(o.highLimit) {}

BodyJoint::~BodyJoint() {
    if (proxy_) proxy_->world->Remove(*this);
}

bool BodyJoint::Acting() const { return proxy_ && proxy_->constraint; }

void BodyJoint::OnEnable() {
    if (PhysicsWorld* w = EnginePhysics()) w->Add(*this);
}

void BodyJoint::OnDisable() {
    if (proxy_) proxy_->world->Remove(*this);
}

}  // namespace bb
