/*
 * Finds the main camera during the frame and turns the object towards it in the after-frame step,
 * copying no fixed tilt from the camera itself.
 */
#include "src/utilities/BillboardSprite.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/render/Camera.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<BillboardSprite>("BillboardSprite").Done();
}

void BillboardSprite::AssignCamera() {
    // The search is repeated only while the handle is empty, so a camera that is destroyed gets
    // replaced by the current main one.
    if (!mainCamera.Missing()) return;
    if (Camera* cam = Camera::Main()) mainCamera = &cam->Object();
}

void BillboardSprite::OnFrame() {
    (void)registered;
    AssignCamera();
}

void BillboardSprite::OnAfterFrame() {
    const SceneObject* cam = mainCamera.Get();
    if (!cam) return;
    Transform& t = GetTransform();
    const glm::vec3 toward = cam->GetTransform().Position() - t.Position();
    // Standing on the camera there is no direction to face: keep the last one.
    if (glm::dot(toward, toward) < 1e-12f) return;
    // The left-handed form points the object's +Z axis at the camera.
    t.SetRotation(glm::quatLookAtLH(glm::normalize(toward), glm::vec3(0, 1, 0)));
}

}  // namespace bb::game
