#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bb::game {

struct GameSettings;
class Obstacle;

// On each trigger volume of an obstacle: passes the player or a crowd
// character that enters to the obstacle above it.
class ObstacleCollisionCallback : public Component {
public:
    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;
    void UseSettings(const GameSettings* settings) { gameSettings = settings; }

private:
    void ProcessCollision(Collider& other);
    static bool IsInLayerMask(const SceneObject& obj, int32_t maskValue);

    const GameSettings* gameSettings = nullptr;
    Handle<Obstacle> parentObstacle;
};

}  // namespace bb::game
