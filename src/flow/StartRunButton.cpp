/*
 * Passes a button's click on to the tagged player's GameMechanicHandler. StartLevel finds the
 * handler through player_, sets it moving and then hides its own object; with no handler it logs
 * an error and leaves the button showing.
 */
#include "src/flow/StartRunButton.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "src/gameplay/player/GameMechanicHandler.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<StartRunButton>("StartRunButton").Op("StartLevel", &StartRunButton::StartLevel).Done();
}

void StartRunButton::StartLevel() {
    (void)registered;
    GameMechanicHandler* gm = player_.Get();
    if (!gm) {
        EngineLog().Error("StartRunButton: no object tagged \"" + std::string(tags::kPlayer) +
                          "\" with a GameMechanicHandler; the run cannot start");
        return;
    }
    gm->BeginMoving();
    Object().SetActive(false);
}

}  // namespace bb::game
