#pragma once
#include <glm/vec3.hpp>

namespace bb {

// How the renderer draws a scene: fog, the sky, the light's shadow map and
// the blob shadows (BlobShadow) under characters. The colours here are the
// look of a scene without an Environment; an active Environment gives its own.
struct RenderSettings {
    bool fog = true;
    glm::vec3 fogColor{0.62f, 0.80f, 0.95f};
    float fogStart = 40.0f;                        // distance from the camera where fog begins
    float fogEnd = 140.0f;                         // distance where it hides everything
    glm::vec3 ambientSky{0.46f, 0.50f, 0.60f};     // ambient light from above
    glm::vec3 ambientGround{0.32f, 0.28f, 0.26f};  // ambient light from below
    // A gradient from the horizon (the fog's colour) up to skyTop behind the
    // world; off, the main camera's clear colour fills the background.
    bool sky = true;
    glm::vec3 skyTop{0.30f, 0.56f, 0.92f};
    // The sun's shadow map: it covers a ball of shadowRange around a point
    // shadowRange ahead of the camera; characters farther away keep their blob.
    bool shadowMap = true;
    int shadowMapSize = 1024;
    float shadowRange = 24.0f;
    float shadowStrength = 0.6f;  // how much of the sun a shadow takes away
    bool blobShadows = true;
    float blobShadowRadius = 0.42f;  // for a character of size 1
    float blobShadowOpacity = 0.38f;
};

}  // namespace bb
