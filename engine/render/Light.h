#pragma once
#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"

namespace bb {

// A directional light shining along its object's +z. The renderer uses the
// first live one; without any it lights the scene from above and in front.
class Light : public Component {
public:
    glm::vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;

    // The first live light, or null.
    static Light* Main();
    // The world direction the light travels in.
    glm::vec3 Direction() const;
};

}  // namespace bb
