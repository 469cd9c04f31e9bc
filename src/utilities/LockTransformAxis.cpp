#include "src/utilities/LockTransformAxis.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<LockTransformAxis>("LockTransformAxis")
                            .Field("PositionX", &LockTransformAxis::PositionX)
                            .Field("PositionY", &LockTransformAxis::PositionY)
                            .Field("PositionZ", &LockTransformAxis::PositionZ)
                            .Field("RotationX", &LockTransformAxis::RotationX)
                            .Field("RotationY", &LockTransformAxis::RotationY)
                            .Field("RotationZ", &LockTransformAxis::RotationZ)
                            .Field("RotationW", &LockTransformAxis::RotationW)
                            .Field("ScaleX", &LockTransformAxis::ScaleX)
                            .Field("ScaleY", &LockTransformAxis::ScaleY)
                            .Field("ScaleZ", &LockTransformAxis::ScaleZ)
                            .Field("WorkInPlayMode", &LockTransformAxis::WorkInPlayMode)
                            .Done();
}

void LockTransformAxis::OnFrame() {
    (void)registered;
    if (WorkInPlayMode) Lock();
}

// Each part is set only when a lock changes it: setting a world value that
// already holds goes back through the parent's turn and scale, and would
// leave the local values a rounding away from what the author wrote.
void LockTransformAxis::Lock() {
    Transform& t = GetTransform();
    const glm::vec3 was = t.Position();
    glm::vec3 p = was;
    if (PositionX) p.x = 0.0f;
    if (PositionY) p.y = 0.0f;
    if (PositionZ) p.z = 0.0f;
    if (p != was) t.SetPosition(p);

    const glm::quat turned = t.Rotation();
    glm::quat q = turned;
    if (RotationX) q.x = 0.0f;
    if (RotationY) q.y = 0.0f;
    if (RotationZ) q.z = 0.0f;
    if (RotationW) q.w = 0.0f;
    // Zeroed components leave a quaternion that is no longer a rotation; the
    // transform takes unit ones only (a longer one would scale the object),
    // and with everything locked there is no turn left at all.
    if (q != turned) {
        const float length = glm::length(q);
        t.SetRotation(length > 1e-6f ? q / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }

    const glm::vec3 scaled = t.LocalScale();
    glm::vec3 s = scaled;
    if (ScaleX) s.x = 1.0f;
    if (ScaleY) s.y = 1.0f;
    if (ScaleZ) s.z = 1.0f;
    if (s != scaled) t.SetLocalScale(s);
}

}  // namespace bb::game
