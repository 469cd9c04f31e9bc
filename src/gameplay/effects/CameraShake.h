#pragma once

#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb {
class FollowFraming;
}

namespace bb::game {

// An effect entry's camera shake: Shake jolts the live follow camera's framing
// sideways and up, dying out over duration; the framing's offset comes back
// exactly where it was. It runs on unscaled time, so it plays through a
// hit-stop. The player can switch shakes off: the stored key "CameraShake"
// (0 off, 1 or missing on).
class CameraShake : public Component {
public:
    float strength = 0.9f;  // world units at the start
    float duration = 0.35f;
    float frequency = 15.0f;  // oscillations per second

    void OnFrame() override;
    void Shake();

private:
    Handle<FollowFraming> framing_;
    glm::vec3 rest_{0.0f};
    float left_ = 0;
};

}  // namespace bb::game
