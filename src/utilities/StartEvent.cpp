/*
 * Traces the start and then invokes the authored event list, so the entry precedes the list's
 * effects; an absent list leaves no entry.
 */
#include "src/utilities/StartEvent.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/core/TypeBuilder.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<StartEvent>("StartEvent").Field("Event", &StartEvent::Event).Done();
}

void StartEvent::OnStart() {
    if (!Event.Present()) return;
    EngineTrace().Write("effect", {{"object", Object().Name()}, {"label", "start"}});
    Event.Invoke();
}

}  // namespace bb::game
