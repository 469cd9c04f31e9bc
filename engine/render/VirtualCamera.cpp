/*
 * Picks the virtual camera in charge and works out its pose. OnEnable stamps a camera with a
 * growing number, Live uses that number to break ties of priority, and UpdatePose lets an enabled
 * body stage move the object before it reads the transform back, so the pose returned is this
 * frame's.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"

namespace bb {

namespace {
struct EnableCounter {
    uint64_t next = 1;
};

const bool registered = TypeBuilder<VirtualCamera>("VirtualCamera")
                            .Field("priority", &VirtualCamera::priority)
                            .Field("follow", &VirtualCamera::follow, FieldHint::Transform)
                            .Done();
}  // namespace

// Counting starts at 1, so an order of 0 belongs to a camera that was never enabled.
void VirtualCamera::OnEnable() { enableOrder_ = Ctx().Statics<EnableCounter>().next++; }

VirtualCamera::Body* VirtualCamera::GetBody() const { return Object().GetComponent<Body>(); }

void VirtualCamera::UpdatePose(float dt, glm::vec3& position, glm::quat& rotation) {
    if (Body* body = GetBody(); body && body->Enabled()) body->Place(*this, dt);
    position = GetTransform().Position();
    rotation = GetTransform().Rotation();
}

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* best = nullptr;
    // The index holds the cameras of active objects; a scene has a handful.
    for (VirtualCamera* c : Ctx().world.FindAll<VirtualCamera>()) {
        if (!c->Enabled() || c->Object().Destroying()) continue;
        // With priorities 10, 10 and 5, the later enabled of the two tens wins.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->enableOrder_ > best->enableOrder_))
            best = c;
    }
    return best;
}

}  // namespace bb
