/*
 * Picks one event list by a random index, traces that index and then fires the list if it is
 * present.
 */
#include "src/utilities/RandomEvent.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Random.h"
#include "engine/core/runtime/Trace.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<RandomEvent>("RandomEvent")
                            .Field("eventInvokers", &RandomEvent::eventInvokers)
                            .Op("DoAnEvent", &RandomEvent::DoAnEvent)
                            .Done();
}

void RandomEvent::DoAnEvent() {
    if (eventInvokers.empty()) return;
    // The index is used unchecked below, so Range must leave out its upper bound: 3 lists give 0,
    // 1 or 2.
    const int32_t index = EngineRandom().Range(0, int32_t(eventInvokers.size()));
    EngineTrace().Write("effect", {{"object", Object().Name()}, {"index", index}});
    const EventList& list = eventInvokers[size_t(index)];
    if (list.Present()) list.Invoke();
}

}  // namespace bb::game
