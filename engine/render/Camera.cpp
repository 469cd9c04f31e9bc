/*
 * Picks the camera to draw from and builds its matrices. WorldToScreen chains the view and
 * projection matrices, then maps the result to pixels. The matrices are built afresh on each call,
 * so a changed transform or field shows at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<Camera>("Camera")
                            .Field("fieldOfView", &Camera::fieldOfView)
                            .Field("nearClip", &Camera::nearClip)
                            .Field("farClip", &Camera::farClip)
                            .Field("clearColor", &Camera::clearColor, FieldHint::Color)
                            .Op("SetFieldOfView", &Camera::SetFieldOfView)
                            .Done();
}  // namespace

Camera* Camera::Main() {
    World& world = EngineWorld();
    // A tagged object whose camera is missing or not live is passed over, and the search goes on.
    for (SceneObject* o : world.FindAllWithTag("MainCamera"))
        if (auto* cam = o->GetComponent<Camera>(); cam && cam->ActiveAndEnabled()) return cam;
    for (Camera* cam : world.FindAll<Camera>())
        if (cam->ActiveAndEnabled()) return cam;
    return nullptr;
}

void Camera::SetFieldOfView(float degrees) { fieldOfView = std::clamp(degrees, 1.0f, 179.0f); }

glm::mat4 Camera::ViewMatrix() const {
    // Only position and rotation: a scaled camera object must not stretch the picture.
    const Transform& t = GetTransform();
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // Clamped here too, since fieldOfView is a public field that can be set without
    // SetFieldOfView.
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), std::max(aspect, 1e-4f), nearClip, farClip);
}

glm::vec3 Camera::WorldToScreen(const glm::vec3& world, glm::vec2 viewport) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(viewport.x / viewport.y) * view;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Screen y runs downwards, hence the flipped sign: in an 800 by 600 viewport, ndc (0.5, 0.5)
    // lands at (600, 150). Behind the camera the negative divisor mirrors x and y, so check z
    // before using them.
    return {(ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y, view.z};
}

}  // namespace bb
