#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb::game {

struct GameSettings;
class Obstacle;

// On each trigger volume of an obstacle: passes the player or a crowd
// character that enters to the obstacle above it.
//
// One pass through a volume counts once. A player that shrinks on the hit
// leaves the volume and, with the volume swinging after it, enters it again a
// few frames later; those entries belong to the same pass and are ignored. A
// pass ends once the victim has been out of this volume for kPassGap seconds,
// so a second volume, or this one on a later swing, counts again.
class ObstacleCollisionCallback : public Component {
public:
    // Seconds out of the volume after which an entry is a new pass.
    static constexpr double kPassGap = 0.5;
    // A victim whose collider went away inside the volume reports no exit;
    // after this long without news its pass ends anyway.
    static constexpr double kPassTimeout = 3.0;

    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void UseSettings(const GameSettings* settings) { gameSettings = settings; }

private:
    void ProcessCollision(Collider& other);
    static bool IsInLayerMask(const SceneObject& obj, int32_t maskValue);
    // Whether this entry continues a pass already counted; records it either way.
    bool ContinuesPass(SceneObject& victim);

    const GameSettings* gameSettings = nullptr;
    Handle<Obstacle> parentObstacle;
    // Victims of this volume's passes still under way.
    struct Pass {
        Handle<SceneObject> victim;
        int inside = 0;       // the victim's colliders inside the volume
        double lastSeen = 0;  // game time of its last entry or exit
    };
    std::vector<Pass> passes_;
};

}  // namespace bb::game
