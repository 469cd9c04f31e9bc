#pragma once
#include <btBulletDynamicsCommon.h>

namespace bb::physics_detail {

// The dynamics world without its per-step walks over every collision object:
// colliders that follow transforms get their bounds refreshed when they are
// pushed, so a standing crowd adds nothing to a step.
class BulletWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Puts in the island manager that walks the bodies only (IslandManager).
    void UseOwnIslandManager();

    // Kinematic bodies only move when pushed, and get their bounds then.
    void updateAabbs() override;
    void saveKinematicState(btScalar dt) override;
    // Bodies that sweep (a motion threshold for continuous collision) get
    // their predictive contacts as before; for the others Bullet would work
    // out a predicted move only to throw it away.
    void createPredictiveContacts(btScalar dt) override;
};

}  // namespace bb::physics_detail
