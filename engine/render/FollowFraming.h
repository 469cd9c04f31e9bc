#pragma once
#include <glm/vec3.hpp>

#include "engine/render/VirtualCamera.h"

namespace bb {

// A body stage that keeps the follow target framed from a distance: the
// camera sits `cameraDistance` behind the target (plus an offset) along its
// own viewing direction, which is the authored rotation of its object, so a
// camera pitched down looks down at the target from above and behind.
class FollowFraming : public VirtualCamera::Body {
public:
    float cameraDistance = 10.0f;
    // Added to the target's position before framing, in world axes.
    glm::vec3 trackedObjectOffset{0.0f};
    // Seconds to close most of the gap to the framed spot; 0 snaps.
    float damping = 0.0f;

    void Place(VirtualCamera& camera, float dt) override;
};

}  // namespace bb
