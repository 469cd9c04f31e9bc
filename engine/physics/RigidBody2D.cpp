/*
 * Forwards forces and velocities to a Box2D body reached through proxy_, which is null while the
 * component is not registered. Settings live in the fields and survive without a proxy, but
 * velocities live only in the Box2D body, so setting them unregistered has no effect.
 */
#include "engine/physics/RigidBody2D.h"

#include <glm/gtc/constants.hpp>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<RigidBody2D>("RigidBody2D")
                            .Field("mass", &RigidBody2D::mass)
                            .Field("gravityScale", &RigidBody2D::gravityScale)
                            .Field("isKinematic", &RigidBody2D::isKinematic)
                            .Field("drag", &RigidBody2D::drag)
                            .Field("angularDrag", &RigidBody2D::angularDrag)
                            .Done();
}

// Leaves proxy_ out on purpose: a copy must not share the original's Box2D body, and gets its own
// through OnEnable.
RigidBody2D::RigidBody2D(const RigidBody2D& o)
    : Component(o), mass(o.mass), gravityScale(o.gravityScale), isKinematic(o.isKinematic), drag(o.drag),
      angularDrag(o.angularDrag) {}

RigidBody2D::~RigidBody2D() {
    // Goes through the proxy's own world, so the body leaves the world that holds it.
    if (proxy_) proxy_->world->Remove(*this);
}

void RigidBody2D::OnEnable() {
    if (PhysicsWorld* w = EnginePhysics()) w->Add(*this);
}

void RigidBody2D::OnDisable() {
    if (proxy_) proxy_->world->Remove(*this);
}

void RigidBody2D::AddForce(const glm::vec2& f, ForceMode2D mode) {
    if (!proxy_ || isKinematic) return;
    // The last argument wakes a sleeping body. An impulse changes the velocity at once, while a
    // force acts over the next step.
    if (mode == ForceMode2D::Impulse) proxy_->body->ApplyLinearImpulseToCenter(b2Vec2(f.x, f.y), true);
    else proxy_->body->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
}

glm::vec2 RigidBody2D::Velocity() const {
    if (!proxy_) return glm::vec2(0.0f);
    const b2Vec2 v = proxy_->body->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody2D::SetVelocity(const glm::vec2& v) {
    if (proxy_) proxy_->body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float RigidBody2D::AngularVelocity() const {
    // Box2D works in radians: pi per second reads as 180.
    return proxy_ ? glm::degrees(proxy_->body->GetAngularVelocity()) : 0.0f;
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
    if (proxy_) proxy_->body->SetAngularVelocity(glm::radians(degreesPerSecond));
}

void RigidBody2D::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    if (!proxy_) return;
    // Runs even when the mode stays the same, so every call stops a registered body.
    proxy_->body->SetLinearVelocity(b2Vec2(0, 0));
    proxy_->body->SetAngularVelocity(0);
    physics_detail::RefreshBody2D(*proxy_);
}

}  // namespace bb
