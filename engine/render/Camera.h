#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/objects/Component.h"

namespace bb {

// A perspective camera. It looks along its object's +z with +y up; the
// renderer draws from the main camera's world transform and never moves it
// (the camera rig does).
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, in degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec4 clearColor{0.53f, 0.75f, 0.93f, 1.0f};  // the sky

    // The camera on the active object tagged "MainCamera", else the first live camera; null when none.
    static Camera* Main();

    // Vertical field of view in degrees, kept within (1, 179).
    void SetFieldOfView(float degrees);
    float FieldOfView() const { return fieldOfView; }

    // World to camera space (camera at the origin looking along +z).
    glm::mat4 ViewMatrix() const;
    // Camera space to clip space for a viewport of this aspect (width / height).
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Where a world point lands in a viewport of this size: pixels from the
    // top-left corner, and z the distance in front of the camera (negative behind).
    glm::vec3 WorldToScreen(const glm::vec3& world, glm::vec2 viewport) const;
};

}  // namespace bb
