/*
 * Registers colliders with the physics world while they are enabled and forwards shape edits to
 * it; before registration, edits just change the fields.
 */
#include "engine/physics/Collider.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace bb {

// The qualified call makes plain that no derived override runs, as the derived part is already
// gone.
Collider::~Collider() { Collider::OnDisable(); }

void Collider::OnEnable() {
    if (PhysicsWorld* w = EnginePhysics()) w->Add(*this);
}

void Collider::OnDisable() {
    if (!Registered()) return;
    if (PhysicsWorld* w = EnginePhysics()) w->Remove(*this);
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
    if (!Registered()) return;
    if (PhysicsWorld::Impl* w = physics_detail::CurrentImpl())
        if (physics_detail::ColliderProxy* p = w->Find(*this)) w->RefreshShape(*p);
}

RigidBody* Collider::AttachedRigidBody() const {
    const physics_detail::ColliderProxy* p = physics_detail::Find(*this);
    // Null when unregistered or when no body has taken this collider.
    return p && p->body ? p->body->rb : nullptr;
}

}  // namespace bb
