#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/scene/EventList.h"

namespace bb::game {

// A volume at the end of the lane (the end line, the punch zone, the fail
// zone): runs its calls the first time a collider of its layers enters. Once,
// because a character brings several colliders (the body and the bump
// detection sphere of the player) and the finale's steps must not repeat.
class FinaleTrigger : public Component {
public:
    int32_t collisionMask = 0;
    EventList onEnter;

    void OnTriggerEnter(Collider& other) override;
    bool Fired() const { return fired_; }

private:
    bool fired_ = false;
};

}  // namespace bb::game
