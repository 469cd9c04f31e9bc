#pragma once
#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"

namespace bb {

// The look of a scene's world: the sky's gradient (the horizon colour is the
// fog's too, so that far things fade into the sky), the soft light from sky
// and ground, and the sun. The renderer uses the first active one; without
// any, its RenderSettings. A Light in the scene still sets the sun.
class Environment : public Component {
public:
    glm::vec3 skyTop{0.30f, 0.56f, 0.92f};
    glm::vec3 skyHorizon{0.62f, 0.80f, 0.95f};
    glm::vec3 ambientSky{0.46f, 0.50f, 0.60f};
    glm::vec3 ambientGround{0.32f, 0.28f, 0.26f};
    glm::vec3 sunColor{1.0f, 0.96f, 0.9f};
    float sunIntensity = 1.0f;
    glm::vec3 sunDirection{0.35f, -0.8f, 0.45f};  // the way the light travels
    float shadowStrength = 0.6f;

    // The first active one, or null.
    static Environment* Main();
};

}  // namespace bb
