#include "engine/physics/detail/TriggerDispatcher.h"

#include "engine/physics/detail/PairFilter.h"
#include "engine/physics/detail/PhysicsProxy.h"

namespace bb::physics_detail {

TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* c, const PairFilter& filter)
    : btCollisionDispatcher(c), filter_(filter) {
    setNearCallback(&TriggerDispatcher::Near);
}

void TriggerDispatcher::Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    auto& self = static_cast<TriggerDispatcher&>(d);
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const ColliderProxy* a = ProxyOf(o0);
    const ColliderProxy* b = ProxyOf(o1);
    const bool trigger = a && b && (a->collider->IsTrigger() || b->collider->IsTrigger());
    if (trigger != self.triggerPhase) return;
    if (trigger) {
        // Pairs at rest keep their last answer.
        if (!d.needsCollision(o0, o1)) return;
        if (pair.m_algorithm) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

bool TriggerDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    const ColliderProxy* pa = ProxyOf(a);
    const ColliderProxy* pb = ProxyOf(b);
    return pa && pb && filter_.LayersMeet(*pa, *pb);
}

}  // namespace bb::physics_detail
