/*
 * Filters trigger entries so that repeated contacts of one victim reach the obstacle once per
 * pass. An entry goes through the layer test, then through ContinuesPass, which records it, and
 * only a new pass is handed to Obstacle::Collided. Exits update the same list, and the times kept
 * there decide when a pass is over.
 */
#include "src/gameplay/obstacles/ObstacleCollisionCallback.h"

#include <algorithm>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Clock.h"
#include "engine/core/runtime/Log.h"
#include "engine/physics/Collider.h"
#include "src/gameplay/obstacles/Obstacle.h"
#include "src/shared/GameSettings.h"
#include "src/shared/LayerMask.h"
#include "src/shared/SettingsSource.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<ObstacleCollisionCallback>("ObstacleCollisionCallback").Done();
}

void ObstacleCollisionCallback::OnCreate() {
    (void)registered;
    gameSettings = SettingsSource::Load();
    parentObstacle = Object().ComponentInAncestors<Obstacle>();
    if (parentObstacle.Missing())
        EngineLog().Error("ObstacleCollisionCallback on '" + Object().Name() +
                          "': no Obstacle on it or above it; its contacts are ignored");
}

bool ObstacleCollisionCallback::IsInLayerMask(const SceneObject& obj, int32_t maskValue) {
    return LayerInMask(obj.Layer(), maskValue);
}

void ObstacleCollisionCallback::OnTriggerEnter(Collider& other) { ProcessCollision(other); }

void ObstacleCollisionCallback::OnTriggerExit(Collider& other) {
    const Handle<SceneObject> victim(&other.Object());
    for (Pass& p : passes_)
        if (p.victim == victim && p.inside > 0) {
            // The pass stays listed at zero colliders, because kPassGap is measured from this last
            // exit.
            --p.inside;
            p.lastSeen = EngineClock().Time();
        }
}

bool ObstacleCollisionCallback::ContinuesPass(SceneObject& victim) {
    const double now = EngineClock().Time();
    // Passes that ended are dropped here, so the list holds only the few victims near the volume.
    std::erase_if(passes_, [now](const Pass& p) {
        const double quiet = now - p.lastSeen;
        // With no collider inside, an exit at 10.0 s still covers an entry at 10.4 s, while an
        // entry at 10.6 s finds the pass gone and counts again. While colliders are inside, only
        // the longer kPassTimeout applies.
        return p.victim.Missing() || quiet > kPassTimeout || (p.inside == 0 && quiet > kPassGap);
    });
    const Handle<SceneObject> handle(&victim);
    for (Pass& p : passes_)
        if (p.victim == handle) {
            ++p.inside;
            p.lastSeen = now;
            return true;
        }
    passes_.push_back({handle, 1, now});
    return false;
}

void ObstacleCollisionCallback::ProcessCollision(Collider& other) {
    SceneObject& obj = other.Object();
    Obstacle* parent = parentObstacle.Get();
    if (!parent || !gameSettings) return;
    if (!IsInLayerMask(obj, gameSettings->npcMask) && !IsInLayerMask(obj, gameSettings->playerMask)) return;
    // Comes after the layer test, so other objects get no pass. Call it once per entry, since it
    // also counts the collider in.
    if (ContinuesPass(obj)) return;
    parent->Collided(obj);
}

}  // namespace bb::game
