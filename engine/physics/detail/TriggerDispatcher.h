#pragma once
#include <btBulletDynamicsCommon.h>

namespace bb::physics_detail {

class PairFilter;

// Trigger pairs are narrow-phased apart from the simulation, after the
// bodies have moved, from scratch: a persistent manifold keeps old points
// that a trigger would read as still inside. Outside the trigger phase only
// solid pairs are narrow-phased, inside it only trigger pairs.
class TriggerDispatcher : public btCollisionDispatcher {
public:
    TriggerDispatcher(btCollisionConfiguration* c, const PairFilter& filter);

    bool triggerPhase = false;

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);

    const PairFilter& filter_;
};

}  // namespace bb::physics_detail
