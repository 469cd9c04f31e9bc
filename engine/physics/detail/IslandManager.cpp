/*
 * Numbers the simulated bodies densely for Bullet's union-find, then swaps each number for its
 * island's root; both passes must walk the same unchanged list.
 */
#include "engine/physics/detail/IslandManager.h"

namespace bb::physics_detail {

void IslandManager::updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) {
    auto& bodies = world_.getNonStaticRigidBodies();
    int index = 0;
    for (int i = 0; i < bodies.size(); ++i) {
        btRigidBody* b = bodies[i];
        // Bodies that are dynamic, kinematic, dynamic get tags 0, -1, 1, so the union-find holds
        // two elements.
        if (!b->isStaticOrKinematicObject())
            b->setIslandTag(index++);
        else
            b->setIslandTag(-1);
        b->setCompanionId(-1);
        b->setHitFraction(1.0f);
    }
    initUnionFind(index);
    // Merges elements by the tags of overlapping pairs, so tags and elements must be ready first.
    findUnions(dispatcher, colWorld);
}

void IslandManager::storeIslandActivationState(btCollisionWorld*) {
    auto& bodies = world_.getNonStaticRigidBodies();
    int index = 0;
    for (int i = 0; i < bodies.size(); ++i) {
        btRigidBody* b = bodies[i];
        if (!b->isStaticOrKinematicObject()) {
            // Counting as the first pass did, index is still this body's own element.
            b->setIslandTag(getUnionFind().find(index));
            // buildIslands reads the body back from the world's array at this offset.
            getUnionFind().getElement(index).m_sz = b->getWorldArrayIndex();
            b->setCompanionId(-1);
            ++index;
        } else {
            b->setIslandTag(-1);
            b->setCompanionId(-2);
        }
    }
}

}  // namespace bb::physics_detail
