#pragma once

#include "engine/core/Component.h"
#include "engine/core/FindRef.h"
#include "src/game/Tags.h"

namespace bb::game {

class GameMechanicHandler;

// On the home screen's start button: starts the run of the object tagged
// "Player" and hides the button. A button's authored click calls StartLevel.
class StartRunButton : public Component {
public:
    void StartLevel();

private:
    FindRef<GameMechanicHandler> player_{ByTag{tags::kPlayer}};
};

}  // namespace bb::game
