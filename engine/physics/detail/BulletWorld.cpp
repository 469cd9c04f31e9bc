#include "engine/physics/detail/BulletWorld.h"

#include <new>

#include "engine/physics/detail/IslandManager.h"

namespace bb::physics_detail {

void BulletWorld::UseOwnIslandManager() {
    // The stock manager walks every collision object twice a step; ours walks
    // the bodies. The base class frees its manager with btAlignedFree, so the
    // new one is allocated to match.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    void* mem = btAlignedAlloc(sizeof(IslandManager), 16);
    m_islandManager = new (mem) IslandManager(*this);
}

void BulletWorld::updateAabbs() {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* b = m_nonStaticRigidBodies[i];
        if (b->isActive() && !b->isKinematicObject()) updateSingleAabb(b);
    }
}

void BulletWorld::saveKinematicState(btScalar dt) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* b = m_nonStaticRigidBodies[i];
        if (b->getActivationState() != ISLAND_SLEEPING && b->isKinematicObject()) b->saveKinematicState(dt);
    }
}

void BulletWorld::createPredictiveContacts(btScalar dt) {
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* b = m_nonStaticRigidBodies[i];
        if (getDispatchInfo().m_useContinuous && b->getCcdSquareMotionThreshold() != 0)
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, dt);
        else
            b->setHitFraction(1.f);
    }
}

}  // namespace bb::physics_detail
