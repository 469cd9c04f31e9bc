#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb::game {

struct GameSettings;
class GameMechanicHandler;

// On the player's body trigger: hands each crowd character that enters it to the bump rules.
class MechanicCollisionCallback : public Component {
public:
    Handle<GameMechanicHandler> playerStateManager;  // authored

    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;

    void UseSettings(const GameSettings* settings) { gameSettings = settings; }

private:
    const GameSettings* gameSettings = nullptr;
};

}  // namespace bb::game
