#pragma once
#include <glm/vec3.hpp>

namespace bb {

// Scene-wide look: fog, the ambient light and the blob shadows (BlobShadow) under characters.
struct RenderSettings {
    bool fog = true;
    glm::vec3 fogColor{0.62f, 0.80f, 0.95f};
    float fogStart = 40.0f;                        // distance from the camera where fog begins
    float fogEnd = 140.0f;                         // distance where it hides everything
    glm::vec3 ambientSky{0.46f, 0.50f, 0.60f};     // ambient light from above
    glm::vec3 ambientGround{0.32f, 0.28f, 0.26f};  // ambient light from below
    bool blobShadows = true;
    float blobShadowRadius = 0.42f;  // for a character of size 1
    float blobShadowOpacity = 0.38f;
};

}  // namespace bb
