/*
 * Passes calls on the component through to its Box2D body, which sits in a record that the physics
 * world finds by the component's id. Enabling adds the component to the world; disabling or
 * destroying it takes it out. Without a record, velocity reads give zero and pushes or velocity
 * writes are dropped.
 */
#include "engine/physics/PlanarBody.h"

#include <glm/gtc/constants.hpp>

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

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

namespace {
// The Box2D body of a registered PlanarBody, or null.
b2Body* Box2DBody(const PlanarBody& rb) {
    physics_detail::Body2DProxy* p = physics_detail::Find(rb);
    return p ? p->body : nullptr;
}
}  // namespace

PlanarBody::~PlanarBody() { PlanarBody::OnDisable(); }

void PlanarBody::OnEnable() {
    if (PhysicsWorld* w = EnginePhysics()) w->Add(*this);
}

void PlanarBody::OnDisable() {
    // The destructor comes through here too, so a body without an id must return before the world
    // is asked to remove it.
    if (!Registered()) return;
    if (PhysicsWorld* w = EnginePhysics()) w->Remove(*this);
}

void PlanarBody::AddForce(const glm::vec2& f, PlanarForce mode) {
    b2Body* body = Box2DBody(*this);
    if (!body || isKinematic) return;
    // The true wakes a sleeping body, which would otherwise ignore the push. On a body of mass 2,
    // an impulse of 4 adds 2 to the speed.
    if (mode == PlanarForce::Impulse)
        body->ApplyLinearImpulseToCenter(b2Vec2(f.x, f.y), true);
    else
        body->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
}

glm::vec2 PlanarBody::Velocity() const {
    const b2Body* body = Box2DBody(*this);
    if (!body) return glm::vec2(0.0f);
    const b2Vec2 v = body->GetLinearVelocity();
    return {v.x, v.y};
}

void PlanarBody::SetVelocity(const glm::vec2& v) {
    if (b2Body* body = Box2DBody(*this)) body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float PlanarBody::AngularVelocity() const {
    const b2Body* body = Box2DBody(*this);
    // Box2D turns in radians per second: pi there reads as 180 here.
    return body ? glm::degrees(body->GetAngularVelocity()) : 0.0f;
}

void PlanarBody::SetAngularVelocity(float degreesPerSecond) {
    if (b2Body* body = Box2DBody(*this)) body->SetAngularVelocity(glm::radians(degreesPerSecond));
}

void PlanarBody::SetKinematic(bool kinematic) {
    // Set before the lookup, so an unregistered body keeps the choice as well.
    isKinematic = kinematic;
    physics_detail::Body2DProxy* p = physics_detail::Find(*this);
    if (!p) return;
    p->body->SetLinearVelocity(b2Vec2(0, 0));
    p->body->SetAngularVelocity(0);
    physics_detail::CurrentImpl()->world2D.Refresh(*p);
}

}  // namespace bb
