#pragma once
#include "engine/core/objects/Component.h"
#include "engine/scene/EventList.h"

namespace bb::game {

// Fires one authored event list once, when the component starts.
class StartEvent : public Component {
public:
    EventList Event;

    void OnStart() override;
};

}  // namespace bb::game
