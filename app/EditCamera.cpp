#include "app/EditCamera.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/objects/Transform.h"
#include "engine/render/Camera.h"

namespace bb::app {

namespace {
constexpr float kDegreesPerUnit = 4.0f;  // pointer units are ten points
constexpr float kPanPerUnit = 0.02f;     // of the distance
}  // namespace

void EditCamera::Orbit(glm::vec2 drag) {
    yaw += drag.x * kDegreesPerUnit;
    pitch = std::clamp(pitch - drag.y * kDegreesPerUnit, -85.0f, 85.0f);
}

void EditCamera::Pan(glm::vec2 drag) {
    const glm::quat q = QuatFromEuler({pitch, yaw, 0.0f});
    const glm::vec3 right = q * glm::vec3(1, 0, 0), up = q * glm::vec3(0, 1, 0);
    pivot -= (right * drag.x + up * drag.y) * distance * kPanPerUnit;
}

void EditCamera::Zoom(float steps) { distance = std::clamp(distance * std::pow(0.85f, steps), 0.5f, 2000.0f); }

void EditCamera::ZoomToward(float steps, glm::vec3 ray) {
    const float along = glm::dot(ray, Forward());
    const float was = distance;
    Zoom(steps);
    if (along < 1e-3f) return;
    // The point under the pointer at the pivot's depth stays under the pointer.
    const glm::vec3 eye = pivot - Forward() * was;
    const glm::vec3 under = eye + ray * (was / along);
    pivot = under + (pivot - under) * (distance / was);
}

void EditCamera::Frame(glm::vec3 lo, glm::vec3 hi) {
    pivot = (lo + hi) * 0.5f;
    const float radius = std::max(glm::length(hi - lo) * 0.5f, 1.0f);
    // Seen down the lane, a level's long axis runs up the portrait window's
    // 60° height: about twice the radius of the box shows it whole.
    distance = std::clamp(radius * 2.0f, 2.0f, 2000.0f);
}

glm::vec3 EditCamera::Forward() const { return QuatFromEuler({pitch, yaw, 0.0f}) * glm::vec3(0, 0, 1); }

glm::vec3 EditCamera::Eye() const { return pivot - Forward() * distance; }

void EditCamera::Apply(Transform& t) const {
    t.SetPosition(Eye());
    t.SetRotation(QuatFromEuler({pitch, yaw, 0.0f}));
}

float AxisDrag(const Camera& cam, glm::vec3 at, glm::vec3 axis, glm::vec2 dragPixels, glm::vec2 viewport) {
    const glm::vec3 a = cam.WorldToScreen(at, viewport);
    const glm::vec3 b = cam.WorldToScreen(at + axis, viewport);
    if (a.z <= 0.0f || b.z <= 0.0f) return 0.0f;
    const glm::vec2 onScreen = glm::vec2(b) - glm::vec2(a);  // pixels per world unit along the axis
    const float len2 = glm::dot(onScreen, onScreen);
    if (len2 < 4.0f) return 0.0f;  // seen end-on: dragging would jump
    return glm::dot(dragPixels, onScreen) / len2;
}

}  // namespace bb::app
