#pragma once

#include "engine/core/objects/Component.h"

namespace bb::game {

// An effect entry's buzz: Pulse vibrates the phone for `seconds` (a gamepad's
// rumble on desktop, nothing without one), unless the player switched it off:
// the stored key "Vibration" (0 off, 1 or missing on).
class Vibration : public Component {
public:
    float seconds = 0.08f;

    void Pulse();
};

}  // namespace bb::game
