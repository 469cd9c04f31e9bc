#pragma once
#include <cstdint>
#include <string>

#include "engine/core/objects/Component.h"
#include "engine/scene/EventList.h"

namespace bb::game {

// A volume at the end of the lane (the end line, the punch zone, the fail
// zone): runs its calls the first time a collider of its layers enters, on an
// object with its tag when one is given. Once, because a character brings
// several colliders and the finale's steps must not repeat; the tag keeps the
// player's wide bump-detection sphere from setting a zone off metres early.
class FinaleTrigger : public Component {
public:
    int32_t collisionMask = 0;
    std::string tag;  // empty: any object of the layers
    EventList onEnter;

    void OnTriggerEnter(Collider& other) override;
    bool Fired() const { return fired_; }

private:
    bool fired_ = false;
};

}  // namespace bb::game
