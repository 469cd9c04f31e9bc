// Trigger contacts after each step, and their enters and exits.
#include <algorithm>
#include <iterator>

#include "engine/core/objects/SceneObject.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace bb {

using Impl = PhysicsWorld::Impl;
using physics_detail::ProxyOf;

// Trigger contacts as the poses stand at the end of the step.
// Refreshing the moved bodies' bounds finds their new pairs at once. The broad
// phase's own pass stays once a step: a second one would retire everything
// moved once a step into the fixed tree, and rebalance that tree every step.
void Impl::DetectTriggers() {
    world.updateAabbs();
    dispatcher.triggerPhase = true;
    dispatcher.dispatchAllCollisionPairs(broadphase.getOverlappingPairCache(), world.getDispatchInfo(), &dispatcher);
    dispatcher.triggerPhase = false;
}

void Impl::FindOverlaps(std::vector<std::pair<uint32_t, uint32_t>>& out) {
    std::vector<std::pair<uint32_t, uint32_t>>& raw = overlapsRawNow;
    raw.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // The manifold's own points first: most pairs apart are passed over without a look at their colliders.
        bool inside = false;
        for (int k = 0; k < m->getNumContacts() && !inside; ++k) inside = m->getContactPoint(k).getDistance() < 0.0f;
        if (!inside) continue;
        const ColliderProxy* a = ProxyOf(m->getBody0());
        const ColliderProxy* b = ProxyOf(m->getBody1());
        if (!a || !b || !(a->collider->IsTrigger() || b->collider->IsTrigger()) || !filter.LayersMeet(*a, *b)) continue;
        raw.emplace_back(std::min(a->order, b->order), std::max(a->order, b->order));
    }
    // The same pairs inside, met in the same manifold order as last step: the same sorted list.
    if (overlapsRawValid && raw == overlapsRaw) {
        out = overlaps;
    } else {
        out = raw;
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
    overlapsRaw.swap(raw);
    overlapsRawValid = true;
}

namespace {
// Hands one collider to every component on the other's object. The components
// are taken first, so that hooks adding components change nothing now; each
// call checks that both colliders are still switched on.
template <class Hook>
void Notify(Collider& receiver, Collider& other, Hook hook) {
    std::vector<Component*> targets = receiver.Object().GetComponents<Component>();
    for (Component* c : targets) {
        if (!receiver.Registered() || !other.Registered()) return;
        hook(*c, other);
    }
}
}  // namespace

void Impl::DeliverTriggers() {
    std::vector<std::pair<uint32_t, uint32_t>>& now = overlapsNow;
    FindOverlaps(now);
    std::vector<std::pair<uint32_t, uint32_t>> exits, enters;
    std::set_difference(overlaps.begin(), overlaps.end(), now.begin(), now.end(), std::back_inserter(exits));
    std::set_difference(now.begin(), now.end(), overlaps.begin(), overlaps.end(), std::back_inserter(enters));
    overlaps.swap(now);  // the old list's storage serves the next step
    if (exits.empty() && enters.empty()) return;
    // Records can go away during the hooks; look the colliders up by handle each time.
    auto handles = [this](const std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
        std::vector<std::pair<Handle<Collider>, Handle<Collider>>> out;
        for (const auto& [a, b] : pairs) out.emplace_back(byOrder.at(a)->collider, byOrder.at(b)->collider);
        return out;
    };
    const auto exitHandles = handles(exits);
    const auto enterHandles = handles(enters);
    auto run = [](const auto& list, auto hook) {
        for (const auto& [ha, hb] : list) {
            Collider* a = ha.Get();
            Collider* b = hb.Get();
            // An object marked for destruction hears nothing more, even from a later step of this frame.
            if (!a || !b || a->Object().Destroying() || b->Object().Destroying()) continue;
            Notify(*a, *b, hook);
            Notify(*b, *a, hook);
        }
    };
    run(exitHandles, [](Component& c, Collider& other) { c.OnTriggerExit(other); });
    run(enterHandles, [](Component& c, Collider& other) { c.OnTriggerEnter(other); });
}

void Impl::DropPairs(uint32_t order) {
    overlapsRawValid = false;  // the list below no longer follows from the last manifolds
    std::erase_if(overlaps, [order](const auto& pr) { return pr.first == order || pr.second == order; });
}

}  // namespace bb
