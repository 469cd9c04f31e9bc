#include "src/gameplay/obstacles/ObstacleCollisionCallback.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "src/game/GameSettings.h"
#include "src/gameplay/player/GrowthRules.h"
#include "src/gameplay/obstacles/Obstacle.h"
#include "src/game/SettingsSource.h"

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

void ObstacleCollisionCallback::ProcessCollision(Collider& other) {
    SceneObject& obj = other.Object();
    Obstacle* parent = parentObstacle.Get();
    if (!parent || !gameSettings) return;
    if (IsInLayerMask(obj, gameSettings->npcMask) || IsInLayerMask(obj, gameSettings->playerMask))
        parent->Collided(obj);
}

}  // namespace bb::game
