#pragma once
#include <cstdint>

#include "engine/core/objects/Component.h"

namespace bb::game {

struct GameSettings;

// The root of an obstacle: hands a contact with the player or a crowd
// character to the victim. Keeps no state; every entering contact counts.
class Obstacle : public Component {
public:
    void OnCreate() override;
    // Resolves a contact: the player's bump rules, or a crowd character's death.
    void Collided(SceneObject& victim);
    void UseSettings(const GameSettings* settings) { gameSettings = settings; }

private:
    static bool IsInLayerMask(const SceneObject& obj, int32_t maskValue);
    const GameSettings* gameSettings = nullptr;
};

}  // namespace bb::game
