#pragma once
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace bb::physics_detail {

// Island bookkeeping over the bodies that can move only. Objects that never
// simulate keep the tags they were given when added (-1 / -2), which is what
// the stock manager would write into them each step.
class IslandManager : public btSimulationIslandManager {
public:
    explicit IslandManager(btDiscreteDynamicsWorld& w) : world_(w) {}

    void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld*) override;

private:
    btDiscreteDynamicsWorld& world_;
};

}  // namespace bb::physics_detail
