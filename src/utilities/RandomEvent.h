#pragma once
#include <vector>

#include "engine/core/objects/Component.h"
#include "engine/scene/EventList.h"

namespace bb::game {

// Fires one of several authored event lists, picked at random, each time it
// is asked (through an authored call to DoAnEvent).
class RandomEvent : public Component {
public:
    std::vector<EventList> eventInvokers;

    // Draws an index with the engine's generator and fires that list; no lists do nothing.
    void DoAnEvent();
};

}  // namespace bb::game
