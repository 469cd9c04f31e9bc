#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/FindRef.h"
#include "engine/core/objects/Handle.h"

namespace bb::game {

struct GameSettings;
class GameMechanicHandler;
class InputManager;

// Moves the player: forward along the lane (+z) at the current forward speed
// and sideways by the steering value while the run is on, and keeps the
// player within pathLimit of the lane's centre line.
class PlayerController : public Component {
public:
    // Authored.
    Handle<SceneObject> playerTransform;       // the root that is moved
    Handle<SceneObject> playerModelTransform;  // the visual model, faced down the lane while steering
    Handle<GameMechanicHandler> playerStateManager;

    void OnCreate() override;
    void OnFrame() override;

    float currentZSpeed() const { return currentZSpeed_; }
    float currentXSpeed() const { return currentXSpeed_; }
    // The forward speed from the next frame's move on.
    void AdjustForwardSpeed(float newSpeed) { currentZSpeed_ = newSpeed; }

    // Replaces the tuning record and redoes the speeds that depend on it (tools and tests).
    void UseSettings(const GameSettings* settings);

private:
    void ApplySettings();

    FindRef<InputManager> inputManager;
    const GameSettings* gameSettings = nullptr;
    float currentZSpeed_ = 0;
    float currentXSpeed_ = 0;
    bool translatingX = false;  // no operation raises it: the model always faces straight ahead
};

}  // namespace bb::game
