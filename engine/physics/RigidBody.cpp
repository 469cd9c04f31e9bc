/*
 * Fronts the Bullet body that the physics world keeps for a registered component. Setters for
 * mass, gravity and group store the value first, then ApplyChanges has the world rebuild the body
 * from the component. Pushes and velocity writes go straight to the Bullet body, and are dropped
 * when there is none or the component is kinematic.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<RigidBody>("RigidBody")
                            .Field("mass", &RigidBody::mass)
                            .Field("isKinematic", &RigidBody::isKinematic)
                            .Field("useGravity", &RigidBody::useGravity)
                            .Field("drag", &RigidBody::drag)
                            .Field("angularDrag", &RigidBody::angularDrag)
                            .Field("restorePoseOnKinematic", &RigidBody::restorePoseOnKinematic)
                            .Field("dormantWhileKinematic", &RigidBody::dormantWhileKinematic)
                            .Op("SetKinematic", &RigidBody::SetKinematic)
                            .Done();
}

using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {
// The Bullet rigid body of a registered RigidBody, or null (none made yet, or light).
btRigidBody* BulletBody(const RigidBody& rb) {
    physics_detail::BodyProxy* p = physics_detail::Find(rb);
    // A body that turned light may still own the rigid body it had before, now outside the Bullet
    // world; this test keeps callers from reaching it.
    return p && !p->light ? p->body.get() : nullptr;
}
// Runs f(world, record) when the body is registered.
template <class F>
void WithRecord(const RigidBody& rb, F f) {
    if (!rb.Registered()) return;
    if (PhysicsWorld::Impl* w = physics_detail::CurrentImpl())
        if (physics_detail::BodyProxy* p = w->Find(rb)) f(*w, *p);
}
}  // namespace

RigidBody::~RigidBody() { RigidBody::OnDisable(); }

void RigidBody::OnEnable() {
    if (PhysicsWorld* w = EnginePhysics()) w->Add(*this);
}

void RigidBody::OnDisable() {
    if (!Registered()) return;
    if (PhysicsWorld* w = EnginePhysics()) w->Remove(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
    const physics_detail::BodyProxy* p = physics_detail::Find(*this);
    if (!p) {
        // Without a record only the field changes, and no local pose is saved.
        isKinematic = kinematic;
        return;
    }
    // The mode the world built decides, so that a field edited straight away still switches.
    if (kinematic == p->built.kinematic) return;
    // The world's SetKinematic sets the field itself, after saving the local pose on the way to
    // physics-driven or restoring it on the way back. Setting it here as well would add nothing.
    WithRecord(*this,
               [kinematic](PhysicsWorld::Impl& w, physics_detail::BodyProxy& rec) { w.SetKinematic(rec, kinematic); });
}

void RigidBody::ApplyChanges() {
    // An unregistered body needs no work here, since AddBody builds from the fields when it joins.
    WithRecord(*this, [](PhysicsWorld::Impl& w, physics_detail::BodyProxy& p) { w.RefreshBody(p); });
}

void RigidBody::SetMass(float m) {
    // The field keeps the value as given; the rebuild uses 0 for a kinematic body and at least
    // 0.0001 for a physics-driven one.
    mass = m;
    ApplyChanges();
}

void RigidBody::SetUseGravity(bool use) {
    useGravity = use;
    ApplyChanges();
}

void RigidBody::AddImpulse(const glm::vec3& impulse) {
    btRigidBody* body = BulletBody(*this);
    if (!body || isKinematic) return;
    // Bullet does not move a sleeping body, so it is woken before the impulse lands.
    body->activate(true);
    body->applyCentralImpulse(ToBt(impulse));
}

void RigidBody::AddForce(const glm::vec3& force) {
    btRigidBody* body = BulletBody(*this);
    if (!body || isKinematic) return;
    body->activate(true);
    // Forces add up until the step uses them: calls with 1 and 2 along x push with 3.
    body->applyCentralForce(ToBt(force));
}

glm::vec3 RigidBody::Velocity() const {
    const btRigidBody* body = BulletBody(*this);
    return body ? ToGlm(body->getLinearVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetVelocity(const glm::vec3& v) {
    btRigidBody* body = BulletBody(*this);
    if (!body || isKinematic) return;
    body->activate(true);
    body->setLinearVelocity(ToBt(v));
}

glm::vec3 RigidBody::AngularVelocity() const {
    const btRigidBody* body = BulletBody(*this);
    return body ? ToGlm(body->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
    btRigidBody* body = BulletBody(*this);
    if (!body || isKinematic) return;
    body->activate(true);
    // Bullet takes radians per second, unlike the degrees of PlanarBody.
    body->setAngularVelocity(ToBt(w));
}

bool RigidBody::Dormant() const {
    // Asks the record, not BulletBody, because a body dormant from the start has no Bullet body
    // yet.
    const physics_detail::BodyProxy* p = physics_detail::Find(*this);
    return p && p->dormant;
}

bool RigidBody::IsSleeping() const {
    const btRigidBody* body = BulletBody(*this);
    return body && !isKinematic && body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::SetCollisionGroup(int group) {
    // A rebuild takes the body out of the world and puts it back, so an unchanged group returns
    // early.
    if (group_ == group) return;
    group_ = group;
    // The broad phase decides pairs once; let it decide again.
    ApplyChanges();
}

}  // namespace bb
