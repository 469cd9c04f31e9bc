/*
 * Plays authored event lists chosen by label, by position or by a trigger contact. A call by label
 * scans Events itself, while DoEvents and OnTriggerEnter both end in FireAt, which holds the
 * bounds check. The "effect" trace line is written before the lookup, so a request that finds no
 * entry still shows in the trace.
 */
#include "src/utilities/EventInvoker.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/Trace.h"
#include "engine/physics/Collider.h"

namespace bb::game {

namespace {
const bool registeredEntry = RecordBuilder<EventInvoker::Event>("EventInvoker.Event")
                                 .Field("Label", &EventInvoker::Event::Label)
                                 .Field("UEvent", &EventInvoker::Event::UEvent)
                                 .Done();
const bool registered = TypeBuilder<EventInvoker>("EventInvoker")
                            .Field("Events", &EventInvoker::Events)
                            .Field("useTriggerEvents", &EventInvoker::useTriggerEvents)
                            .Field("collisionMask", &EventInvoker::collisionMask, FieldHint::Mask)
                            .Field("eventToTrigger", &EventInvoker::eventToTrigger)
                            .Op("DoEventLabel", &EventInvoker::DoEventLabel)
                            .Op("DoEvents", &EventInvoker::DoEvents)
                            .Done();
}  // namespace

void EventInvoker::DoEventLabel(std::string Label) {
    EngineTrace().Write("effect", {{"object", Object().Name()}, {"label", Label}});
    // A plain scan on purpose: authored lists are short and fired rarely.
    for (const Event& e : Events) {
        // A matching entry whose list is absent still ends the scan, so a later entry with the
        // same label is no fallback.
        if (e.Label != Label) continue;
        if (e.UEvent.Present()) e.UEvent.Invoke();
        return;
    }
}

void EventInvoker::DoEvents(int32_t Index) {
    EngineTrace().Write("effect", {{"object", Object().Name()}, {"index", Index}});
    FireAt(Index, "DoEvents");
}

void EventInvoker::FireAt(int32_t index, const char* why) {
    // With 3 entries, indexes 0 to 2 pass; index 3 logs "asked for entry 3 of 3" and returns
    // before the unchecked [] below.
    if (index < 0 || size_t(index) >= Events.size()) {
        EngineLog().Warning(std::string("EventInvoker on '") + Object().Name() + "': " + why + " asked for entry " +
                            std::to_string(index) + " of " + std::to_string(Events.size()));
        return;
    }
    const EventList& list = Events[size_t(index)].UEvent;
    if (list.Present()) list.Invoke();
}

// A collisionMask of 5 has bits 0 and 2 set, so layers 0 and 2 pass and layer 1 does not. The
// layer must lie in 0 to 31, as a shift by 32 or more is undefined.
bool EventInvoker::IsInLayerMask(const SceneObject& obj) const {
    // The sign test is part of the rule: layer 31 never passes.
    return int32_t(uint32_t(collisionMask) & (1u << uint32_t(obj.Layer()))) > 0;
}

void EventInvoker::OnTriggerEnter(Collider& other) {
    if (!useTriggerEvents) return;
    if (!IsInLayerMask(other.Object())) return;
    EngineTrace().Write("effect", {{"object", Object().Name()}, {"index", eventToTrigger}});
    FireAt(eventToTrigger, "a trigger contact");
}

}  // namespace bb::game
