#include "engine/physics/RigidBody.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<RigidBody>("RigidBody")
                            .Field("mass", &RigidBody::mass)
                            .Field("isKinematic", &RigidBody::isKinematic)
                            .Field("useGravity", &RigidBody::useGravity)
                            .Field("drag", &RigidBody::drag)
                            .Field("angularDrag", &RigidBody::angularDrag)
                            .Field("restorePoseOnKinematic", &RigidBody::restorePoseOnKinematic)
                            .Op("SetKinematic", &RigidBody::SetKinematic)
                            .Done();
}

// A copy (a clone) starts unregistered and at rest.
RigidBody::RigidBody(const RigidBody& o)
    : Component(o), mass(o.mass), isKinematic(o.isKinematic), useGravity(o.useGravity), drag(o.drag),
      angularDrag(o.angularDrag), freezePosition(o.freezePosition), freezeRotation(o.freezeRotation),
      restorePoseOnKinematic(o.restorePoseOnKinematic), group_(o.group_) {}

RigidBody::~RigidBody() {
    if (proxy_) proxy_->world->Remove(*this);
}

void RigidBody::OnEnable() {
    if (PhysicsWorld* w = EnginePhysics()) w->Add(*this);
}

void RigidBody::OnDisable() {
    if (proxy_) proxy_->world->Remove(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
    if (!proxy_) {
        isKinematic = kinematic;
        return;
    }
    // The simulated body decides, so that a field edited straight away still switches.
    if (kinematic == proxy_->body->isKinematicObject()) return;
    physics_detail::SetKinematic(*proxy_, kinematic);
}

void RigidBody::ApplyChanges() {
    if (proxy_) physics_detail::RefreshBody(*proxy_);
}

void RigidBody::SetMass(float m) {
    mass = m;
    if (proxy_) physics_detail::RefreshBody(*proxy_);
}

void RigidBody::SetUseGravity(bool use) {
    useGravity = use;
    if (proxy_) physics_detail::RefreshBody(*proxy_);
}

void RigidBody::AddImpulse(const glm::vec3& impulse) {
    if (!proxy_ || isKinematic) return;
    proxy_->body->activate(true);
    proxy_->body->applyCentralImpulse(ToBt(impulse));
}

void RigidBody::AddForce(const glm::vec3& force) {
    if (!proxy_ || isKinematic) return;
    proxy_->body->activate(true);
    proxy_->body->applyCentralForce(ToBt(force));
}

glm::vec3 RigidBody::Velocity() const { return proxy_ ? ToGlm(proxy_->body->getLinearVelocity()) : glm::vec3(0.0f); }

void RigidBody::SetVelocity(const glm::vec3& v) {
    if (!proxy_ || isKinematic) return;
    proxy_->body->activate(true);
    proxy_->body->setLinearVelocity(ToBt(v));
}

glm::vec3 RigidBody::AngularVelocity() const {
    return proxy_ ? ToGlm(proxy_->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
    if (!proxy_ || isKinematic) return;
    proxy_->body->activate(true);
    proxy_->body->setAngularVelocity(ToBt(w));
}

bool RigidBody::IsSleeping() const {
    return proxy_ && !isKinematic && proxy_->body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::SetCollisionGroup(int group) {
    if (group_ == group) return;
    group_ = group;
    if (proxy_) physics_detail::SetGroup(*proxy_);
}

}  // namespace bb
