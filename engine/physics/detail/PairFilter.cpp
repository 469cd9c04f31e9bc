/*
 * Answers Bullet's broad phase by finding both collider records and testing them in Meet against a
 * layer matrix that SetLayers keeps symmetric.
 */
#include "engine/physics/detail/PairFilter.h"

#include <algorithm>
#include <iterator>

#include "engine/core/objects/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/PhysicsProxy.h"

namespace bb::physics_detail {

namespace {
// Reads the component, since the Bullet body is null while light or never joined.
bool Dynamic(const ColliderProxy& p) { return p.body && !p.body->rb->IsKinematic(); }
}  // namespace

PairFilter::PairFilter() { std::fill(std::begin(layerMask_), std::end(layerMask_), ~0u); }

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = ProxyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    auto* b = ProxyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    // An object with no collider record pairs with nothing.
    return a && b && Meet(*a, *b);
}

bool PairFilter::LayersMeet(const ColliderProxy& a, const ColliderProxy& b) const {
    return LayersCollide(a.object->Layer(), b.object->Layer());
}

bool PairFilter::Meet(const ColliderProxy& a, const ColliderProxy& b) const {
    if (a.object == b.object) return false;
    if (!LayersMeet(a, b)) return false;
    // Group 0 means ungrouped: two bodies in 0 still meet, two in 3 do not.
    if (a.body && b.body && a.body->rb->CollisionGroup() != 0 &&
        a.body->rb->CollisionGroup() == b.body->rb->CollisionGroup())
        return false;
    const bool report = a.collider->IsTrigger() || b.collider->IsTrigger();
    return report || Dynamic(a) || Dynamic(b);
}

bool PairFilter::SetLayers(int a, int b, bool collide) {
    const uint32_t before = layerMask_[a];
    if (collide) {
        layerMask_[a] |= 1u << b;
        layerMask_[b] |= 1u << a;
    } else {
        layerMask_[a] &= ~(1u << b);
        layerMask_[b] &= ~(1u << a);
    }
    // Row a alone tells, as both rows change together: SetLayers(2, 5, false) clears bit 5 of row
    // 2 and bit 2 of row 5.
    return before != layerMask_[a];
}

}  // namespace bb::physics_detail
