#pragma once

#include "engine/core/Component.h"
#include "engine/core/FindRef.h"

namespace bb::game {

class GameMechanicHandler;
class InputManager;

// The end line of a lane: once the player's root passes its z, the run stops
// there (the player halts, steering goes off, chasers stand), until the
// finale takes over this line.
class LaneEnd : public Component {
public:
    void OnFrame() override;
    bool Reached() const { return reached_; }

private:
    bool reached_ = false;
    FindRef<GameMechanicHandler> player_;
    FindRef<InputManager> input_;
};

}  // namespace bb::game
