#include "engine/physics/detail/LayerBroadphase.h"

#include <bit>

#include "engine/core/objects/SceneObject.h"
#include "engine/physics/detail/PairFilter.h"
#include "engine/physics/detail/PhysicsProxy.h"

namespace bb::physics_detail {

namespace {

// Collects the leaves a box overlaps as pairs with one proxy. A body moving
// over the ground meets the same blocks step after step: a pair already made
// is found by its hash without asking the filter again, which would let it be.
struct PairCollector : btDbvt::ICollide {
    btOverlappingPairCache* pairs = nullptr;
    btBroadphaseProxy* proxy = nullptr;
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
        if (other != proxy && !pairs->findPair(proxy, other)) pairs->addOverlappingPair(proxy, other);
    }
};

struct AabbVisitor : btDbvt::ICollide {
    btBroadphaseAabbCallback* callback = nullptr;
    void Process(const btDbvtNode* leaf) override { callback->process(static_cast<btBroadphaseProxy*>(leaf->data)); }
};

}  // namespace

LayerBroadphase::LayerBroadphase(const PairFilter& layers) : layers_(layers) {}

LayerBroadphase::~LayerBroadphase() = default;

bool LayerBroadphase::IsTrigger(const void* userPtr) {
    const ColliderProxy* c = userPtr ? ProxyOf(static_cast<const btCollisionObject*>(userPtr)) : nullptr;
    return c && c->collider->IsTrigger();
}

int LayerBroadphase::LayerOf(const void* userPtr) const {
    const ColliderProxy* c = userPtr ? ProxyOf(static_cast<const btCollisionObject*>(userPtr)) : nullptr;
    return c ? c->object->Layer() : kNoLayer;
}

void LayerBroadphase::FindPairs(Proxy& p) {
    if (p.layer == kNoLayer) return;
    PairCollector collect;
    collect.pairs = &pairs_;
    collect.proxy = &p;
    // The layers it meets that hold anything, lowest first.
    for (uint32_t todo = layers_.LayersOf(p.layer) & filled_; todo != 0; todo &= todo - 1) {
        btDbvt& tree = trees_[size_t(std::countr_zero(todo))];
        tree.collideTV(tree.m_root, p.leaf->volume, collect);
    }
}

void LayerBroadphase::Insert(Proxy& p, const btDbvtVolume& volume) {
    p.leaf = trees_[size_t(p.layer)].insert(volume, &p);
    if (p.layer != kNoLayer) filled_ |= 1u << p.layer;
}

void LayerBroadphase::Remove(Proxy& p) {
    btDbvt& tree = trees_[size_t(p.layer)];
    tree.remove(p.leaf);
    if (p.layer != kNoLayer && tree.empty()) filled_ &= ~(1u << p.layer);
}

btBroadphaseProxy* LayerBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher*) {
    auto* p = new Proxy();
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    p->m_clientObject = userPtr;
    p->m_collisionFilterGroup = collisionFilterGroup;
    p->m_collisionFilterMask = collisionFilterMask;
    p->m_uniqueId = nextId_++;
    (void)shapeType;
    p->layer = LayerOf(userPtr);
    p->loose = IsTrigger(userPtr);
    Insert(*p, btDbvtVolume::FromMM(aabbMin, aabbMax));
    FindPairs(*p);
    return p;
}

void LayerBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* p = static_cast<Proxy*>(proxy);
    Remove(*p);
    pairs_.removeOverlappingPairsContainingProxy(p, dispatcher);
    delete p;
}

void LayerBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher*) {
    auto* p = static_cast<Proxy*>(proxy);
    const btVector3 moved = ((aabbMin + aabbMax) - (p->m_aabbMin + p->m_aabbMax)) * btScalar(0.5);
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    const int layer = LayerOf(p->m_clientObject);
    if (layer != p->layer) {
        Remove(*p);
        p->layer = layer;
        Insert(*p, volume);
    } else if (p->loose) {
        // Inside its loose box nothing can meet it that did not already.
        if (p->leaf->volume.Contain(volume)) return;
        // Room for a few more steps of the same motion (a teleport gets no more than a little).
        const btScalar margin = 0.05f, ahead = 4.0f, most = 2.0f;
        btVector3 grow = moved * ahead;
        for (int i = 0; i < 3; ++i) grow[i] = btClamped(grow[i], -most, most);
        volume.Expand(btVector3(margin, margin, margin));
        volume.SignedExpand(grow);
        trees_[size_t(layer)].update(p->leaf, volume);
    } else {
        // A body's bounds are refreshed after each step and again as the next begins: the same box twice.
        if (!NotEqual(p->leaf->volume, volume)) return;
        trees_[size_t(layer)].update(p->leaf, volume);
    }
    FindPairs(*p);
}

void LayerBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

// Every proxy whose box the ray's box touches; the callback tests the objects themselves.
void LayerBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
    btVector3 lo = rayFrom, hi = rayFrom;
    lo.setMin(rayTo);
    hi.setMax(rayTo);
    lo += aabbMin;
    hi += aabbMax;
    struct Adapter : btBroadphaseAabbCallback {
        btBroadphaseRayCallback* ray = nullptr;
        bool process(const btBroadphaseProxy* proxy) override { return ray->process(proxy); }
    } adapter;
    adapter.ray = &rayCallback;
    aabbTest(lo, hi, adapter);
}

void LayerBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    AabbVisitor visit;
    visit.callback = &callback;
    const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (btDbvt& t : trees_)
        if (!t.empty()) t.collideTV(t.m_root, box, visit);
}

// New pairs were found as proxies joined and moved; here the pairs whose boxes parted go.
void LayerBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    btBroadphasePairArray& array = pairs_.getOverlappingPairArray();
    for (int i = 0; i < array.size();) {
        btBroadphasePair& pair = array[i];
        const auto* a = static_cast<const Proxy*>(pair.m_pProxy0);
        const auto* b = static_cast<const Proxy*>(pair.m_pProxy1);
        if (Intersect(a->leaf->volume, b->leaf->volume)) {
            ++i;
            continue;
        }
        // The last pair takes this one's place in the array.
        pairs_.removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
    }
}

void LayerBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btDbvtVolume bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    bool any = false;
    for (const btDbvt& t : trees_) {
        if (t.empty()) continue;
        if (!any)
            bounds = t.m_root->volume;
        else
            Merge(bounds, t.m_root->volume, bounds);
        any = true;
    }
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
}

}  // namespace bb::physics_detail
