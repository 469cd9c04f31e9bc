// Rigid bodies: their registration, their Bullet bodies built from the
// component's fields and the shaping collider, and the switch between
// kinematic and physics-driven.
#include <algorithm>

#include "engine/core/objects/SceneObject.h"
#include "engine/physics/detail/Access.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace bb {

using physics_detail::Access;
using physics_detail::ToBt;
using Impl = PhysicsWorld::Impl;

void Impl::AddBody(RigidBody& rb) {
    if (Find(rb)) return;
    BodyProxy& b = bodies.Add(Access::Id(rb));
    b.rb = &rb;
    b.object = &rb.Object();
    b.object->AddMarks(1);
    freshBodies.emplace_back(&rb);
    ColliderProxy* first = nullptr;
    for (Collider* c : b.object->GetComponents<Collider>()) {
        ColliderProxy* p = Find(*c);
        if (p && !p->body) {
            first = p;
            break;
        }
    }
    // The collider just before it in the batch waited for this body: it need wait no more.
    if (first && !pendingColliders.empty() && pendingColliders.back().Get() == first->collider)
        pendingColliders.pop_back();
    AttachPrimary(b, first);
    RefreshJointsForNewBody();
}

void Impl::RemoveBody(RigidBody& rb) {
    BodyProxy* b = Find(rb);
    if (!b) return;
    for (JointProxy* j : std::vector<JointProxy*>(b->joints)) UnresolveJoint(*j);
    if (b->body && b->body->isInWorld()) {
        WakeTouching(*b->body);
        world.removeRigidBody(b->body.get());
    }
    std::erase(dynamicBodies, b);
    HoldMarks(*b, false);
    b->object->AddMarks(-1);
    const ProxyId id = Access::Id(rb);
    Access::Id(rb) = {};
    if (ColliderProxy* p = b->primary) {
        // The collider stays and follows the transform on its own again.
        p->body = nullptr;
        if (b->light)
            RemoveObject(*p);
        else
            p->own = std::make_unique<btCollisionObject>();
        AddObject(*p);
    }
    bodies.Remove(id);
}

void Impl::ListDynamic(BodyProxy& b) {
    auto it = std::find(dynamicBodies.begin(), dynamicBodies.end(), &b);
    const bool dynamic = b.body && !b.rb->IsKinematic();
    if (dynamic && it == dynamicBodies.end()) dynamicBodies.push_back(&b);
    if (!dynamic && it != dynamicBodies.end()) dynamicBodies.erase(it);
}

Impl::BodyProxy::Built Impl::BuiltFrom(const RigidBody& rb) {
    return {rb.mass,           rb.drag,          rb.angularDrag,
            rb.isKinematic,    rb.useGravity,    rb.dormantWhileKinematic,
            rb.freezePosition, rb.freezeRotation};
}

void Impl::EnsureBody(BodyProxy& b) {
    if (b.body) return;
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &emptyShape);
    b.body = std::make_unique<btRigidBody>(info);
}

bool Impl::WantsLight(const BodyProxy& b) const {
    return b.rb->IsKinematic() && b.primary && b.primary->collider->IsTrigger() && b.joints.empty();
}

// A kinematic trigger moves only when pushed, responds to nothing and bears no
// joint: a plain collision object does all it does, at half the size of a
// rigid body, and its pairs at rest are not narrow-phased again.
void Impl::BuildLight(BodyProxy& b) {
    ColliderProxy& p = *b.primary;
    if (!p.own) p.own = std::make_unique<btCollisionObject>();
    AddObject(p);
    b.light = true;
}

void Impl::DropLight(BodyProxy& b) {
    if (!b.light) return;
    b.light = false;
    RemoveObject(*b.primary);
}

// Puts the body back into the Bullet world with its current shape, mass and
// mode: as a rigid body, as its collider's object (light), or not at all
// while dormant, when the rigid body is only made once it first joins.
void Impl::RebuildBody(BodyProxy& b) {
    if (b.body && b.body->isInWorld()) {
        WakeTouching(*b.body);
        world.removeRigidBody(b.body.get());
    }
    DropLight(b);
    RigidBody& rb = *b.rb;
    b.built = BuiltFrom(rb);
    const bool dormant = WantsDormant(b);
    // A dormant body's collider was not pushed; a body joining takes the shape of its object's scale now.
    if (!dormant && b.dormant && b.primary) {
        ColliderProxy& p = *b.primary;
        const glm::vec3 scale = b.object->GetTransform().LossyScale();
        if (scale != p.scale) {
            p.scale = scale;
            BuildShape(p);
        }
    }
    const bool light = !dormant && WantsLight(b);
    if (b.primary && !light) b.primary->own.reset();
    if (dormant || light) {
        // Nothing to set up on a rigid body out of the world: joining sets it all.
        if (light) BuildLight(b);
        HoldMarks(b, dormant);
        b.written = false;
        ListDynamic(b);
        return;
    }
    EnsureBody(b);
    btRigidBody& body = *b.body;
    if (b.primary) EnsureShape(*b.primary);
    btCollisionShape* shape = b.primary ? b.primary->shape.get() : &emptyShape;
    body.setCollisionShape(shape);
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (rb.IsKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!b.primary || b.primary->collider->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    const float mass = rb.IsKinematic() ? 0.0f : std::max(1e-4f, rb.mass);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        if (b.primary)
            shape->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.01f);  // a 0.1 sphere, so it can still turn
    }
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    body.setDamping(std::max(0.0f, rb.drag) / (1.0f + std::max(0.0f, rb.drag)),
                    std::max(0.0f, rb.angularDrag) / (1.0f + std::max(0.0f, rb.angularDrag)));
    body.setLinearFactor(
        btVector3(rb.freezePosition.x ? 0 : 1, rb.freezePosition.y ? 0 : 1, rb.freezePosition.z ? 0 : 1));
    body.setAngularFactor(
        btVector3(rb.freezeRotation.x ? 0 : 1, rb.freezeRotation.y ? 0 : 1, rb.freezeRotation.z ? 0 : 1));
    body.setFlags(rb.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    body.setSleepingThresholds(0.05f, 0.05f);
    const Collider* shaping = b.primary ? b.primary->collider : nullptr;
    btTransform pose =
        shaping ? ColliderPose(*shaping, *b.object)
                : btTransform(ToBt(b.object->GetTransform().Rotation()), ToBt(b.object->GetTransform().Position()));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setUserPointer(b.primary);
    if (!dormant) world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    HoldMarks(b, dormant);
    body.setGravity(rb.useGravity ? world.getGravity() : btVector3(0, 0, 0));
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
    b.written = false;
    ListDynamic(b);
}

bool Impl::WantsDormant(const BodyProxy& b) const {
    if (!b.rb->dormantWhileKinematic || !b.rb->IsKinematic()) return false;
    for (const JointProxy* j : b.joints)
        if (j->constraint) return false;
    return true;
}

void Impl::HoldMarks(BodyProxy& b, bool dormant) {
    b.dormant = dormant;
    const int hold = dormant ? 1 + (b.primary ? 1 : 0) : 0;
    if (hold == b.heldMarks) return;
    b.object->AddMarks(b.heldMarks - hold);
    b.heldMarks = hold;
}

void Impl::UpdateDormancy(BodyProxy& b) {
    if (WantsDormant(b) != b.dormant) RebuildBody(b);
}

void Impl::RefreshBody(BodyProxy& b) {
    if (!b.body) return RebuildBody(b);
    const btVector3 v = b.body->getLinearVelocity(), w = b.body->getAngularVelocity();
    RebuildBody(b);
    b.body->setLinearVelocity(v);
    b.body->setAngularVelocity(w);
}

// The collider c (or none) becomes the body's shape; a collider that had its
// own Bullet object gives it up.
void Impl::AttachPrimary(BodyProxy& b, ColliderProxy* c) {
    if (c && c->own) {
        RemoveObject(*c);
        c->own.reset();
    }
    if (c) c->body = &b;
    b.primary = c;
    RebuildBody(b);
}

void Impl::SetKinematic(BodyProxy& b, bool kinematic) {
    RigidBody& rb = *b.rb;
    SceneObject& o = *b.object;
    auto& saved = Access::Saved(rb);
    if (!kinematic) {
        saved.position = o.GetTransform().LocalPosition();
        saved.rotation = o.GetTransform().LocalRotation();
        saved.saved = true;
    } else if (rb.restorePoseOnKinematic && saved.saved) {
        o.GetTransform().SetLocalPosition(saved.position);
        o.GetTransform().SetLocalRotation(saved.rotation);
    }
    rb.isKinematic = kinematic;
    RebuildBody(b);
    if (b.body) {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    for (JointProxy* j : b.joints) RefreshJoint(*j);
}

}  // namespace bb
