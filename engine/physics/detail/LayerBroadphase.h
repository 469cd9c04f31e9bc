#pragma once
#include <array>
#include <cstdint>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

namespace bb::physics_detail {

class PairFilter;

// The broad phase, one bounding-volume tree per layer. A proxy that joins or
// moves looks for its pairs at once, and only in the trees of the layers its
// own meets, so objects whose layers never meet cost each other nothing: a
// bunched crowd of chasers, whose layer does not meet itself, does not walk
// through itself every step. Pairs whose boxes parted are dropped once a step.
// An object's layer is read when it joins and each time it moves. A trigger
// that moves gets a loose box, grown ahead along its motion: while its true
// box stays inside it neither its tree nor its pairs change, so a chasing
// crowd does not rebuild the tree every step. (Its pairs are a few more, and
// the narrow phase still decides every enter and exit; solids keep exact
// boxes, so contacts between bodies come as they always did.)
class LayerBroadphase : public btBroadphaseInterface {
public:
    explicit LayerBroadphase(const PairFilter& layers);
    ~LayerBroadphase() override;
    LayerBroadphase(const LayerBroadphase&) = delete;
    LayerBroadphase& operator=(const LayerBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

private:
    static constexpr int kNoLayer = 32;  // objects of no collider: they meet nothing
    struct Proxy : btBroadphaseProxy {
        btDbvtNode* leaf = nullptr;
        int layer = kNoLayer;
        bool loose = false;  // a trigger's: its box in the tree may be larger than its own
    };
    int LayerOf(const void* userPtr) const;
    static bool IsTrigger(const void* userPtr);
    // Adds the pairs of p with every proxy it overlaps in the trees of the layers it meets.
    void FindPairs(Proxy& p);
    void Insert(Proxy& p, const btDbvtVolume& volume);
    void Remove(Proxy& p);

    const PairFilter& layers_;
    btHashedOverlappingPairCache pairs_;
    std::array<btDbvt, kNoLayer + 1> trees_;
    uint32_t filled_ = 0;  // the layers whose trees hold a leaf, one bit each
    int nextId_ = 1;       // the pair cache orders and hashes pairs by these
};

}  // namespace bb::physics_detail
