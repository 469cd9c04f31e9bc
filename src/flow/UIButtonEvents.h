#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/FindRef.h"
#include "src/shared/Tags.h"

namespace bb::game {

class GameMechanicHandler;

// The home screen's start button target: sets the player running. Bound to
// the button's click in content; no code calls it.
class UIButtonEvents : public Component {
public:
    void StartLevel();

private:
    FindRef<GameMechanicHandler> player_{ByTag{tags::kPlayer}};
};

}  // namespace bb::game
