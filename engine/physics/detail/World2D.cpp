/*
 * Keeps a Box2D body for every registered PlanarBody and carries poses both ways. Add and Refresh
 * set a body up from its component, Push hands a moved transform to Box2D, Step advances the
 * simulation and WriteBack returns the results to the transforms. The pose noted at write-back
 * lets Push tell this class's own writes from outside moves. The list of dynamic bodies points at
 * records of the table, so Refresh and Remove keep the two in agreement.
 */
#include "engine/physics/detail/World2D.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/objects/SceneObject.h"
#include "engine/physics/PlanarBody.h"
#include "engine/physics/detail/Access.h"

namespace bb::physics_detail {

World2D::World2D(const glm::vec2& gravity) : world_(b2Vec2(0.0f, -9.81f)) {
    world_.SetGravity(b2Vec2(gravity.x, gravity.y));
}

World2D::~World2D() {
    bodies_.ForEach([this](Body2DProxy& b) {
        world_.DestroyBody(b.body);
        b.object->AddMarks(-1);
        Access::Id(*b.rb) = {};
    });
}

Body2DProxy* World2D::Find(const PlanarBody& rb) const {
    Body2DProxy* p = bodies_.Find(Access::Id(rb));
    // The record must point back at this very component: an id that leads to another body's record
    // counts as not found.
    return p && p->rb == &rb ? p : nullptr;
}

void World2D::Add(PlanarBody& rb) {
    if (Find(rb)) return;
    Body2DProxy& b = bodies_.Add(Access::Id(rb));
    b.rb = &rb;
    b.object = &rb.Object();
    b.object->AddMarks(1);
    const Transform& t = b.object->GetTransform();
    const glm::vec3 x = t.Rotation() * glm::vec3(1, 0, 0);
    b2BodyDef def;
    def.position = b2Vec2(t.Position().x, t.Position().y);
    def.angle = std::atan2(x.y, x.x);
    b.body = world_.CreateBody(&def);
    Refresh(b);
}

void World2D::Remove(PlanarBody& rb) {
    Body2DProxy* b = Find(rb);
    if (!b) return;
    world_.DestroyBody(b->body);
    b->object->AddMarks(-1);
    // The pointer leaves the list before its record goes, or WriteBack would follow it to a
    // removed record.
    std::erase(dynamic_, b);
    bodies_.Remove(Access::Id(rb));
    Access::Id(rb) = {};
}

void World2D::Refresh(Body2DProxy& p) {
    const PlanarBody& rb = *p.rb;
    p.body->SetType(rb.IsKinematic() ? b2_kinematicBody : b2_dynamicBody);
    p.body->SetGravityScale(rb.gravityScale);
    p.body->SetLinearDamping(std::max(0.0f, rb.drag));
    p.body->SetAngularDamping(std::max(0.0f, rb.angularDrag));
    if (!rb.IsKinematic()) {
        b2MassData mass;
        // Set after SetType, which recomputes the mass from the fixtures when the type changes.
        // The floor keeps the mass positive, as Box2D turns zero or less into 1. A mass of 2 gets
        // an inertia of 0.2.
        mass.mass = std::max(1e-4f, rb.mass);
        mass.center = b2Vec2(0, 0);
        mass.I = 0.1f * mass.mass;
        p.body->SetMassData(&mass);
    }
    p.body->SetAwake(true);
    // Makes the next Push and WriteBack go through even if the pose has not changed.
    p.written = false;
    auto it = std::find(dynamic_.begin(), dynamic_.end(), &p);
    if (!rb.IsKinematic() && it == dynamic_.end()) dynamic_.push_back(&p);
    if (rb.IsKinematic() && it != dynamic_.end()) dynamic_.erase(it);
}

void World2D::Push(Body2DProxy& p) {
    const Transform& t = p.object->GetTransform();
    const glm::vec3 pos = t.Position();
    const glm::vec3 x = t.Rotation() * glm::vec3(1, 0, 0);
    const float angle = std::atan2(x.y, x.x);
    if (p.written && glm::vec2(pos) == p.writtenPosition && angle == p.writtenAngle) return;
    p.body->SetTransform(b2Vec2(pos.x, pos.y), angle);
    p.body->SetAwake(true);
}

// The 3D game's levels hold no 2D body: an empty world is not stepped (its
// timers alone cost a few system clock reads a step). Nothing carries over
// from empty steps: contacts and joints of the bodies that come later start
// with no impulse, whatever the last step's length.
void World2D::Step(float dt) {
    if (bodies_.Size() == 0) return;
    world_.Step(dt, 8, 3);
}

void World2D::WriteBack() {
    for (Body2DProxy* b : dynamic_) {
        if (b->written && !b->body->IsAwake()) continue;
        Transform& t = b->object->GetTransform();
        const b2Vec2 p = b->body->GetPosition();
        const float angle = b->body->GetAngle();
        t.SetPosition(glm::vec3(p.x, p.y, t.Position().z));
        t.SetRotation(glm::angleAxis(angle, glm::vec3(0, 0, 1)));
        // Read back through the transform, because Push compares exactly: a parent's rounding or a
        // full turn would otherwise look like an outside move. A body angle of 7 radians, for
        // example, reads back as about 0.717.
        const glm::vec3 pos = t.Position();
        const glm::vec3 x = t.Rotation() * glm::vec3(1, 0, 0);
        b->writtenPosition = glm::vec2(pos);
        b->writtenAngle = std::atan2(x.y, x.x);
        b->written = true;
    }
}

}  // namespace bb::physics_detail
