#pragma once
#include <glm/glm.hpp>

namespace bb {
class Camera;
class Transform;
}  // namespace bb

namespace bb::app {

// The edit mode's free camera: it orbits a pivot, pans the pivot across the
// view and zooms toward it. Angles in degrees; pitch is kept off the poles.
struct EditCamera {
    glm::vec3 pivot{0.0f};
    float yaw = 0.0f;     // about the world's up, 0 looking along +z (down the lane)
    float pitch = 40.0f;  // above the horizon
    float distance = 20.0f;

    // Turns by a pointer drag (in the pointer's units, +y up).
    void Orbit(glm::vec2 drag);
    // Slides the pivot with the view, by a pointer drag.
    void Pan(glm::vec2 drag);
    // Steps toward (positive) or away from the pivot.
    void Zoom(float steps);
    // Zooms as Zoom does, toward the point the ray from the eye (a unit
    // vector) points at, so what lies under the pointer stays under it.
    void ZoomToward(float steps, glm::vec3 ray);
    // Looks at a box of the world from a distance that shows all of it.
    void Frame(glm::vec3 lo, glm::vec3 hi);
    // Where the camera stands and which way it looks.
    glm::vec3 Eye() const;
    glm::vec3 Forward() const;
    // Places a camera object.
    void Apply(Transform& t) const;
};

// How far along a world axis a pointer drag moves a point, so that the point
// follows the pointer on screen (0 when the axis points into the screen).
float AxisDrag(const Camera& cam, glm::vec3 at, glm::vec3 axis, glm::vec2 dragPixels, glm::vec2 viewport);

}  // namespace bb::app
