#pragma once
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb {

class SceneObject;

// A place the main camera can be: the camera brain copies the pose of the
// live virtual camera (the enabled one of highest priority, the latest
// enabled first among equals) onto the main camera each frame. Its body
// stage, a component on the same object, positions it; without one the
// virtual camera stays where its own transform puts it.
class VirtualCamera : public Component {
public:
    // The positioning stage of a virtual camera: turns the camera's follow
    // target into the pose of the camera's own object.
    class Body : public Component {
    public:
        // Moves the virtual camera's object; dt is the frame time.
        virtual void Place(VirtualCamera& camera, float dt) = 0;
    };

    int32_t priority = 10;
    // What the body stage follows; missing leaves the camera where it is.
    Handle<SceneObject> follow;

    void OnEnable() override;

    void SetFollow(SceneObject* target) { follow = target; }
    SceneObject* Follow() const { return follow.Get(); }
    // The positioning component on this object, or null.
    Body* GetBody() const;
    // Places this camera for the frame and returns its world pose.
    void UpdatePose(float dt, glm::vec3& position, glm::quat& rotation);

    // The order in which cameras were last enabled; later is larger.
    uint64_t EnableOrder() const { return enableOrder_; }
    // The live virtual camera of the current context, or null.
    static VirtualCamera* Live();

private:
    uint64_t enableOrder_ = 0;
};

}  // namespace bb
