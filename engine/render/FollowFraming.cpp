/*
 * Places a camera behind its follow target along the camera's own viewing direction, either at
 * once or by closing a share of the gap each step.
 */
#include "engine/render/FollowFraming.h"

#include <cmath>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<FollowFraming>("FollowFraming")
                            .Field("cameraDistance", &FollowFraming::cameraDistance)
                            .Field("trackedObjectOffset", &FollowFraming::trackedObjectOffset)
                            .Field("damping", &FollowFraming::damping)
                            .Done();
}  // namespace

void FollowFraming::Place(VirtualCamera& camera, float dt) {
    const SceneObject* target = camera.Follow();
    if (!target) return;
    Transform& t = camera.GetTransform();
    const glm::vec3 goal = target->GetTransform().Position() + trackedObjectOffset - t.Forward() * cameraDistance;
    // Zero snaps, and leaving here also keeps the division by damping below from a zero divisor.
    if (damping <= 0) {
        t.SetPosition(goal);
        return;
    }
    // Frame-rate independent: the same share of the gap closes per second.
    const float k = 1.0f - std::exp(-dt * 3.0f / damping);
    // With damping 0.5 and dt 0.5, k is 1 - e^-3, so about 95% of the gap closes.
    t.SetPosition(t.Position() + (goal - t.Position()) * k);
}

}  // namespace bb
