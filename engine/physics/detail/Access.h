#pragma once
// The physics module's way into the registration state of its components and
// into the world's insides; nothing outside engine/physics includes this.
#include "engine/physics/BodyJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlanarBody.h"
#include "engine/physics/RigidBody.h"

namespace bb::physics_detail {

struct Access {
    using Impl = PhysicsWorld::Impl;
    static Impl& Of(PhysicsWorld& w) { return *w.impl_; }
    static const Impl& Of(const PhysicsWorld& w) { return *w.impl_; }

    static ProxyId& Id(Collider& c) { return c.proxy_.value; }
    static ProxyId Id(const Collider& c) { return c.proxy_.value; }
    static ProxyId& Id(RigidBody& b) { return b.proxy_.value; }
    static ProxyId Id(const RigidBody& b) { return b.proxy_.value; }
    static ProxyId& Id(BodyJoint& j) { return j.proxy_.value; }
    static ProxyId Id(const BodyJoint& j) { return j.proxy_.value; }
    static ProxyId& Id(PlanarBody& b) { return b.proxy_.value; }
    static ProxyId Id(const PlanarBody& b) { return b.proxy_.value; }

    static RigidBody::SavedPose& Saved(RigidBody& b) { return b.savedPose_.value; }
    static BodyJoint::RestPose& Rest(BodyJoint& j) { return j.rest_.value; }
};

}  // namespace bb::physics_detail
