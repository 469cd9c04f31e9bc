#pragma once
#include <vector>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/FindRef.h"
#include "engine/core/objects/Handle.h"

namespace bb::game {

struct GameSettings;
class GameMechanicHandler;
class PlayerAnimator;

// On a sphere trigger around the player: keeps the crowd characters that are
// near, in order of entry, and while the player runs plays the bump animation
// toward the side of the earliest one still inside.
class NPCDetectionRadius : public Component {
public:
    Handle<PlayerAnimator> playerAnimator;  // authored; its transform is the player's position

    void OnCreate() override;
    void OnFrame() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    const std::vector<Handle<Collider>>& currentCollisions() const { return currentCollisions_; }
    void UseSettings(const GameSettings* settings);

private:
    bool rightOfPlayer() const;
    void DropStaleEntries();

    std::vector<Handle<Collider>> currentCollisions_;
    const GameSettings* gameSettings = nullptr;
    FindRef<GameMechanicHandler> gameMechanicHandler;
};

}  // namespace bb::game
