#pragma once

#include "engine/core/objects/Component.h"

namespace bb::game {

// An effect entry's buzz: Pulse vibrates the phone for `seconds` (nothing on desktop).
class Vibration : public Component {
public:
    float seconds = 0.08f;

    void Pulse();
};

}  // namespace bb::game
