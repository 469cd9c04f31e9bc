/*
 * Registers the component with its authored Event field; on start it writes a trace line and then
 * invokes the list, unless none is present.
 */
#include "src/utilities/StartEvent.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Trace.h"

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
