#pragma once

#include "engine/core/Component.h"

namespace bb::game {

// The home screen's start button target: sets the player running. Bound to
// the button's click in content; no code calls it.
class UIButtonEvents : public Component {
public:
    void StartLevel();
};

}  // namespace bb::game
