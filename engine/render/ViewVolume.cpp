/*
 * Computes the eight world-space corners of a camera's view frustum, cut short where fog hides
 * everything, and tells how far they reach along a world axis. The constructor does the work;
 * OfMainCamera chooses its inputs from the current context. The corners are a snapshot and do not
 * follow the camera afterwards.
 */
#include "engine/render/ViewVolume.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace bb {

ViewVolume::ViewVolume(const Camera& camera, float aspect, const RenderSettings& look) {
    const Transform& t = camera.GetTransform();
    const glm::vec3 eye = t.Position();
    const glm::quat turn = t.Rotation();
    const glm::vec3 forward = turn * glm::vec3(0, 0, 1), up = turn * glm::vec3(0, 1, 0),
                    right = turn * glm::vec3(1, 0, 0);
    // The fog is laid on by depth along the view: past its end everything has the fog's colour.
    const float depth = look.fog ? std::min(look.fogEnd, camera.farClip) : camera.farClip;
    // Half the picture's height at depth 1: a field of view of 60 degrees gives tan 30, about
    // 0.577. The clamp keeps the tangent positive and finite.
    const float tanHalf = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
    const float wide = tanHalf * std::max(aspect, 1e-4f);
    size_t k = 0;
    // The forward part of each ray has length 1, so d is depth along the view and not distance
    // from the eye.
    for (const float d : {camera.nearClip, depth})
        for (const float sy : {-1.0f, 1.0f})
            for (const float sx : {-1.0f, 1.0f})
                corners_[k++] = eye + d * (forward + sy * tanHalf * up + sx * wide * right);
}

std::optional<ViewVolume> ViewVolume::OfMainCamera(float aspect) {
    const Camera* camera = Camera::Main();
    if (!camera) return std::nullopt;
    static const RenderSettings kDefaultLook;
    auto* renderer = dynamic_cast<Renderer*>(Ctx().System(SystemSlot::Render));
    return ViewVolume(*camera, aspect, renderer ? renderer->Settings() : kDefaultLook);
}

glm::vec2 ViewVolume::Extent(int axis) const {
    glm::vec2 range(corners_[0][axis]);
    for (const glm::vec3& c : corners_) range = {std::min(range.x, c[axis]), std::max(range.y, c[axis])};
    return range;
}

}  // namespace bb
