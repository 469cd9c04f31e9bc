#pragma once

#include "engine/core/objects/Component.h"

namespace bb::game {

// On the follow camera: points its virtual camera at the object tagged
// "CamFollower", which travels with the player.
class SetPlayerFollowerCamera : public Component {
public:
    void OnCreate() override;
};

}  // namespace bb::game
