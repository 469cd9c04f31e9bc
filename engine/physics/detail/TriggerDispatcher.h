#pragma once
#include <btBulletDynamicsCommon.h>

namespace bb::physics_detail {

class PairFilter;

// Trigger pairs are narrow-phased apart from the simulation, after the
// bodies have moved, from scratch: a persistent manifold keeps old points
// that a trigger would read as still inside. Outside the trigger phase only
// solid pairs are narrow-phased, inside it only trigger pairs.
// A trigger pair of round shapes (spheres and capsules) that no physics-driven
// body takes part in is not narrow-phased again while its shapes are plainly
// still inside each other, or plainly still apart, by more than rounding can
// blur: the manifold keeps the answer the full test gave last. A chasing crowd
// bunched inside the player's reach costs a distance test a step, not a
// contact search.
class TriggerDispatcher : public btCollisionDispatcher {
public:
    TriggerDispatcher(btCollisionConfiguration* c, const PairFilter& filter);

    bool triggerPhase = false;

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);

    const PairFilter& filter_;
    btManifoldArray manifolds_;  // scratch of Near, kept to spare an allocation a pair
};

}  // namespace bb::physics_detail
