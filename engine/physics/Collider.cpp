#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace bb {

// A copy (a clone) starts unregistered; its own enabling hook registers it.
Collider::Collider(const Collider& other) : Component(other), center(other.center), isTrigger(other.isTrigger) {}

Collider::~Collider() {
    if (proxy_) proxy_->world->Remove(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = EnginePhysics()) w->Add(*this);
}

void Collider::OnDisable() {
    if (proxy_) proxy_->world->Remove(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& c) {
    center = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (proxy_) physics_detail::RefreshShape(*proxy_);
}

RigidBody* Collider::AttachedRigidBody() const { return proxy_ && proxy_->body ? proxy_->body->rb : nullptr; }

}  // namespace bb
