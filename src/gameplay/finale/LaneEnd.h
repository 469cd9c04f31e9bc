#pragma once

#include "engine/core/Component.h"

namespace bb::game {

// The end line of a lane: once the player's root passes its z, the run stops
// there (the player halts, steering goes off, chasers stand), until the
// finale takes over this line.
class LaneEnd : public Component {
public:
    void OnFrame() override;
    bool Reached() const { return reached_; }

private:
    bool reached_ = false;
};

}  // namespace bb::game
