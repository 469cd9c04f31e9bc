// Colliders: their registration, shapes and poses, and the Bullet objects of
// colliders that follow their transforms on their own.
#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/detail/Access.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace bb {

using physics_detail::Access;
using Impl = PhysicsWorld::Impl;

void Impl::AddCollider(Collider& c) {
    if (Find(c)) return;
    ColliderProxy& p = colliders.Add(Access::Id(c));
    p.collider = &c;
    p.object = &c.Object();
    p.order = nextOrder++;
    p.object->AddMarks(1);
    p.scale = p.object->GetTransform().LossyScale();
    BuildShape(p);
    byOrder.emplace(p.order, &p);
    freshColliders.emplace_back(&c);
    RigidBody* rb = p.object->GetComponent<RigidBody>();
    BodyProxy* b = rb ? Find(*rb) : nullptr;
    if (b && !b->primary) {
        AttachPrimary(*b, &p);
        return;
    }
    p.own = std::make_unique<btCollisionObject>();
    AddObject(p);
}

void Impl::RemoveCollider(Collider& c) {
    ColliderProxy* p = Find(c);
    if (!p) return;
    const ProxyId id = Access::Id(c);
    const uint32_t order = p->order;
    DropPairs(order);
    p->object->AddMarks(-1);
    Access::Id(c) = {};
    if (BodyProxy* b = p->body) {
        // The next registered collider of the object takes over the body's shape.
        ColliderProxy* next = nullptr;
        for (Collider* other : p->object->GetComponents<Collider>()) {
            ColliderProxy* o = other != &c ? Find(*other) : nullptr;
            if (o && !o->body) {
                next = o;
                break;
            }
        }
        p->body = nullptr;
        AttachPrimary(*b, next);
    } else {
        RemoveObject(*p);
    }
    byOrder.erase(order);
    colliders.Remove(id);
}

static bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.size == b.size && a.radius == b.radius && a.height == b.height && a.axis == b.axis;
}

std::unique_ptr<btCollisionShape> Impl::MakeShape(const Collider& c, const glm::vec3& scaleIn) const {
    const glm::vec3 s = glm::abs(scaleIn);
    const ColliderShape shape = c.Shape();
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            const glm::vec3 half = glm::max(glm::abs(shape.size) * s * 0.5f, glm::vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(physics_detail::ToBt(half));
            // The margin lies inside the box; keep it well below the smallest half extent.
            box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(
                std::max(1e-4f, std::fabs(shape.radius) * std::max({s.x, s.y, s.z})));
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(shape.axis, 0, 2);
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::max(1e-4f, std::fabs(shape.radius) * across);
            const float cylinder = std::max(0.0f, std::fabs(shape.height) * s[axis] - 2.0f * r);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return nullptr;
}

void Impl::BuildShape(ColliderProxy& p) const {
    p.shape = MakeShape(*p.collider, p.scale);
    p.builtShape = p.collider->Shape();
    p.builtCenter = p.collider->center;
    p.builtTrigger = p.collider->IsTrigger();
}

bool Impl::ShapeEdited(const ColliderProxy& p) {
    const Collider& c = *p.collider;
    return !SameShape(p.builtShape, c.Shape()) || p.builtCenter != c.center || p.builtTrigger != c.IsTrigger();
}

void Impl::RefreshShape(ColliderProxy& p) {
    p.scale = p.object->GetTransform().LossyScale();
    BuildShape(p);
    if (p.body) {
        RefreshBody(*p.body);
        for (JointProxy* j : p.body->joints) RefreshJoint(*j);
    } else {
        RemoveObject(p);
        AddObject(p);
    }
}

btTransform Impl::ColliderPose(const Collider& c, SceneObject& o) {
    const Transform& t = o.GetTransform();
    const glm::quat r = t.Rotation();
    const glm::vec3 p = t.Position() + r * (c.center * t.LossyScale());
    return btTransform(physics_detail::ToBt(r), physics_detail::ToBt(p));
}

void Impl::Wake(ColliderProxy& p) {
    if (!p.own || p.awake) return;
    p.awake = true;
    p.own->forceActivationState(ACTIVE_TAG);
    awake.push_back(p.order);
}

// Colliders woken for a step are narrow-phased in it only.
void Impl::SleepWoken() {
    for (uint32_t order : awake) {
        auto it = byOrder.find(order);
        if (it == byOrder.end() || !it->second->awake) continue;
        it->second->awake = false;
        it->second->own->forceActivationState(ISLAND_SLEEPING);
    }
    awake.clear();
}

void Impl::AddObject(ColliderProxy& p) {
    btCollisionObject* o = p.Object();
    o->setUserPointer(&p);
    if (p.own) {
        int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        if (p.collider->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        p.own->setCollisionFlags(flags);
        p.own->setCollisionShape(p.shape.get());
        p.own->setWorldTransform(ColliderPose(*p.collider, *p.object));
        p.own->setIslandTag(-1);
        p.own->setCompanionId(-2);
        world.addCollisionObject(p.own.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        // Narrow-phased in the coming step, so that contacts already inside are found again.
        p.awake = false;
        Wake(p);
    }
}

void Impl::RemoveObject(ColliderProxy& p) {
    // The awake list is by order and skips what is gone, so removal stays O(1).
    p.awake = false;
    if (!p.own) return;
    WakeTouching(*p.own);
    world.removeCollisionObject(p.own.get());
}

// Bodies resting on something that goes away must fall, not sleep in the air.
void Impl::WakeTouching(const btCollisionObject& o) {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* other =
            m->getBody0() == &o ? m->getBody1() : (m->getBody1() == &o ? m->getBody0() : nullptr);
        if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

}  // namespace bb
