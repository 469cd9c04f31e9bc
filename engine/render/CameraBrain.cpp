#include "engine/render/CameraBrain.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<CameraBrain>("CameraBrain").Field("blendTime", &CameraBrain::blendTime).Done();
}  // namespace

void CameraBrain::OnAfterFrame() {
    VirtualCamera* live = VirtualCamera::Live();
    if (!live) return;  // nothing to show: the main camera stays put
    const float dt = EngineClock().DeltaTime();
    Transform& t = GetTransform();
    if (live != active_.Get()) {
        // The first camera ever is a cut; later changes blend when asked to.
        blendLeft_ = active_.Key().generation != 0 && blendTime > 0 ? blendTime : 0.0f;
        fromPosition_ = t.Position();
        fromRotation_ = t.Rotation();
        active_ = live;
    } else if (blendLeft_ > 0) {
        blendLeft_ -= dt;
    }
    glm::vec3 position;
    glm::quat rotation;
    live->UpdatePose(dt, position, rotation);
    if (blendLeft_ > 0) {
        float s = 1.0f - blendLeft_ / blendTime;
        s = s * s * (3.0f - 2.0f * s);
        position = fromPosition_ + (position - fromPosition_) * s;
        rotation = glm::slerp(fromRotation_, rotation, s);
    }
    t.SetPosition(position);
    t.SetRotation(rotation);
}

}  // namespace bb
