#pragma once

#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"

namespace bb::game {

// An effect entry's squash and stretch: Play punches the scale of the object's
// "Body" child (or of the object itself without one), which ends on the scale
// it started from. The body, not the root, so that a size change of the root
// during the punch stands.
class PunchEffect : public Component {
public:
    glm::vec3 punch{0.25f, -0.2f, 0.25f};
    float duration = 0.3f;
    int32_t vibrato = 6;

    void Play();
};

}  // namespace bb::game
