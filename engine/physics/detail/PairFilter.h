#pragma once
#include <cstdint>

#include <btBulletDynamicsCommon.h>

namespace bb::physics_detail {

struct ColliderProxy;

// Decides which pairs the broad phase keeps: layers that meet, not two
// colliders of one object or one body group, and something that can report
// (a trigger) or respond (a physics-driven body). It holds the layer matrix.
class PairFilter : public btOverlapFilterCallback {
public:
    PairFilter();

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

    bool Meet(const ColliderProxy& a, const ColliderProxy& b) const;
    bool LayersMeet(const ColliderProxy& a, const ColliderProxy& b) const;
    bool LayersCollide(int a, int b) const { return (layerMask_[a] >> b) & 1u; }
    // The layers a meets, one bit each.
    uint32_t LayersOf(int a) const { return layerMask_[a]; }
    // Lets layers a and b meet or not (both 0 to 31); whether that changed anything.
    bool SetLayers(int a, int b, bool collide);

private:
    uint32_t layerMask_[32];
};

}  // namespace bb::physics_detail
