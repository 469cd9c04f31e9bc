#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/render/VirtualCamera.h"

namespace bb {

// On the main camera's object: each frame, after the frame steps, tweens and
// animation, picks the live virtual camera and writes its world position and
// rotation onto this object. With a blend time, a change of live camera
// eases from where the main camera was to the new one.
class CameraBrain : public Component {
public:
    float blendTime = 0.0f;  // seconds; 0 cuts

    void OnAfterFrame() override;

    // The virtual camera the brain followed in its last step, or null.
    VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }
    bool Blending() const { return blendLeft_ > 0; }

private:
    Handle<VirtualCamera> active_;
    glm::vec3 fromPosition_{0.0f};
    glm::quat fromRotation_{1, 0, 0, 0};
    float blendLeft_ = 0.0f;
};

}  // namespace bb
