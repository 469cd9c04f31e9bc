// Colliders: their registration, shapes and poses, and the Bullet objects of
// colliders that follow their transforms on their own.
#include <algorithm>
#include <cmath>

#include "engine/core/objects/SceneObject.h"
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
    // The body on this object registers next in its batch (or as physics is
    // installed) and takes this collider as its shape: an object of the
    // collider's own now would be put into the world only to be taken out.
    if (!b && rb && rb->ActiveAndEnabled()) {
        pendingColliders.emplace_back(&c);
        return;
    }
    p.own = std::make_unique<btCollisionObject>();
    AddObject(p);
}

void Impl::SettlePending() {
    for (const Handle<Collider>& h : pendingColliders) {
        Collider* c = h.Get();
        ColliderProxy* p = c ? Find(*c) : nullptr;
        if (!p || p->own || p->body) continue;
        p->own = std::make_unique<btCollisionObject>();
        AddObject(*p);
    }
    pendingColliders.clear();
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
        if (b->light) {
            // The collider's own object stood for the body; it goes with the collider.
            RemoveObject(*p);
            b->light = false;
        }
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

void Impl::BuildShape(ColliderProxy& p) {
    p.builtShape = p.collider->Shape();
    p.builtCenter = p.collider->center;
    p.builtTrigger = p.collider->IsTrigger();
    // A Bullet object may hold the old shape: the new one is made at once.
    if (p.shape) p.shape = shapes.Get(p.builtShape, p.scale);
}

void Impl::EnsureShape(ColliderProxy& p) {
    if (!p.shape) p.shape = shapes.Get(p.builtShape, p.scale);
}

bool Impl::ShapeEdited(const ColliderProxy& p) {
    const Collider& c = *p.collider;
    return !SameShape(p.builtShape, c.Shape()) || p.builtCenter != c.center || p.builtTrigger != c.IsTrigger();
}

void Impl::RefreshShape(ColliderProxy& p) {
    p.scale = p.object->GetTransform().LossyScale();
    BuildShape(p);
    if (!p.own && !p.body) return;  // pending: its body builds from the fields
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
    awake.push_back(Access::Id(*p.collider));
}

// Colliders woken for a step are narrow-phased in it only.
void Impl::SleepWoken() {
    for (ProxyId id : awake) {
        ColliderProxy* p = colliders.Find(id);
        if (!p || !p->awake) continue;
        p->awake = false;
        p->own->forceActivationState(ISLAND_SLEEPING);
    }
    awake.clear();
}

void Impl::AddObject(ColliderProxy& p) {
    if (p.own) {
        EnsureShape(p);
        p.own->setUserPointer(&p);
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
    // The awake list is by record id and skips what is gone, so removal stays O(1).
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
