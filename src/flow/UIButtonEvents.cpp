/*
 * Registers the component with StartLevel as an operation that content can bind to, and passes the
 * call on to BeginMoving of the tagged player's handler.
 */
#include "src/flow/UIButtonEvents.h"

#include <string>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Log.h"
#include "src/gameplay/player/GameMechanicHandler.h"
#include "src/shared/Tags.h"

namespace bb::game {

namespace {
const bool registered =
    TypeBuilder<UIButtonEvents>("UIButtonEvents").Op("StartLevel", &UIButtonEvents::StartLevel).Done();
}

void UIButtonEvents::StartLevel() {
    (void)registered;
    GameMechanicHandler* gm = player_.Get();
    // Without a handler the click costs one error line and changes nothing else.
    if (!gm) {
        EngineLog().Error("UIButtonEvents: no object tagged \"" + std::string(tags::kPlayer) +
                          "\" with a GameMechanicHandler; the run cannot start");
        return;
    }
    gm->BeginMoving();
}

}  // namespace bb::game
