#pragma once

#include "engine/core/Component.h"

namespace bb::game {

// On the home screen's start button: starts the run of the object tagged
// "Player" and hides the button. A button's authored click calls StartLevel.
class StartRunButton : public Component {
public:
    void StartLevel();
};

}  // namespace bb::game
