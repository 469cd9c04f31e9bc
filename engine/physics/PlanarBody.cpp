#include "engine/physics/PlanarBody.h"

#include <glm/gtc/constants.hpp>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<PlanarBody>("PlanarBody")
                            .Field("mass", &PlanarBody::mass)
                            .Field("gravityScale", &PlanarBody::gravityScale)
                            .Field("isKinematic", &PlanarBody::isKinematic)
                            .Field("drag", &PlanarBody::drag)
                            .Field("angularDrag", &PlanarBody::angularDrag)
                            .Done();
}

PlanarBody::PlanarBody(const PlanarBody& o)
    : Component(o), mass(o.mass), gravityScale(o.gravityScale), isKinematic(o.isKinematic), drag(o.drag),
      angularDrag(o.angularDrag) {}

PlanarBody::~PlanarBody() {
    if (proxy_) proxy_->world->Remove(*this);
}

void PlanarBody::OnEnable() {
    if (PhysicsWorld* w = EnginePhysics()) w->Add(*this);
}

void PlanarBody::OnDisable() {
    if (proxy_) proxy_->world->Remove(*this);
}

void PlanarBody::AddForce(const glm::vec2& f, PlanarForce mode) {
    if (!proxy_ || isKinematic) return;
    if (mode == PlanarForce::Impulse) proxy_->body->ApplyLinearImpulseToCenter(b2Vec2(f.x, f.y), true);
    else proxy_->body->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
}

glm::vec2 PlanarBody::Velocity() const {
    if (!proxy_) return glm::vec2(0.0f);
    const b2Vec2 v = proxy_->body->GetLinearVelocity();
    return {v.x, v.y};
}

void PlanarBody::SetVelocity(const glm::vec2& v) {
    if (proxy_) proxy_->body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float PlanarBody::AngularVelocity() const {
    return proxy_ ? glm::degrees(proxy_->body->GetAngularVelocity()) : 0.0f;
}

void PlanarBody::SetAngularVelocity(float degreesPerSecond) {
    if (proxy_) proxy_->body->SetAngularVelocity(glm::radians(degreesPerSecond));
}

void PlanarBody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    if (!proxy_) return;
    proxy_->body->SetLinearVelocity(b2Vec2(0, 0));
    proxy_->body->SetAngularVelocity(0);
    physics_detail::RefreshBody2D(*proxy_);
}

}  // namespace bb
