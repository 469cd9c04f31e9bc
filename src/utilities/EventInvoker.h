#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/objects/Component.h"
#include "engine/scene/EventList.h"
#include "src/utilities/EffectPlayer.h"

namespace bb::game {

// Labelled effect events: gameplay code names a moment ("bump +", "death")
// and the level author decides what it does by filling the entry's event
// list. Can also fire one chosen entry when a collider of a chosen layer
// enters this object's trigger volume.
class EventInvoker : public Component, public EffectPlayer {
public:
    // One labelled entry; its position in Events is its index.
    struct Event {
        std::string Label;
        EventList UEvent;  // may be absent
    };

    std::vector<Event> Events;
    // Optional Trigger Events
    bool useTriggerEvents = false;
    int32_t collisionMask = 0;
    int32_t eventToTrigger = 0;

    // Fires the first entry whose label equals Label exactly; later entries
    // with the same label are never tried, and no match does nothing.
    void DoEventLabel(std::string Label);
    // Fires the entry at Index; an index outside the entries is logged and ignored.
    void DoEvents(int32_t Index);

    void PlayLabel(const std::string& label) override { DoEventLabel(label); }
    void PlayEntry(int32_t index) override { DoEvents(index); }

    void OnTriggerEnter(Collider& other) override;

private:
    bool IsInLayerMask(const SceneObject& obj) const;
    void FireAt(int32_t index, const char* why);
};

}  // namespace bb::game
