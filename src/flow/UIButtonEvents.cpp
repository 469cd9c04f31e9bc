/*
 * Passes a click on to the tagged player's GameMechanicHandler, found through player_, and sets it
 * moving. With no handler it logs an error and does nothing more; unlike StartRunButton it leaves
 * its own object showing.
 */
#include "src/flow/UIButtonEvents.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "src/game/Tags.h"
#include "src/gameplay/player/GameMechanicHandler.h"

namespace bb::game {

namespace {
const bool registered =
    TypeBuilder<UIButtonEvents>("UIButtonEvents").Op("StartLevel", &UIButtonEvents::StartLevel).Done();
}

void UIButtonEvents::StartLevel() {
    (void)registered;
    GameMechanicHandler* gm = player_.Get();
    if (!gm) {
        EngineLog().Error("UIButtonEvents: no object tagged \"" + std::string(tags::kPlayer) +
                          "\" with a GameMechanicHandler; the run cannot start");
        return;
    }
    gm->BeginMoving();
}

}  // namespace bb::game
