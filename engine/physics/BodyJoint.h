#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/NotCopied.h"
#include "engine/physics/ProxyId.h"

namespace bb {

class RigidBody;
namespace physics_detail {
struct Access;
}

// How a joint lets its body turn against the connected body.
enum class JointKind {
    ConeTwist,  // swings inside a cone around the axis and twists about it (shoulders, hips, neck)
    Hinge,      // turns about the axis between two limits (elbows, knees)
};

// Joins the RigidBody on this object to a connected body at this object's
// origin. The rest pose is taken when the joint is first enabled; the limits
// are measured from it. The joint only acts while one of its two bodies is
// physics-driven, so kinematic rigs cost nothing.
class BodyJoint : public Component {
public:
    Handle<RigidBody> connectedBody;
    JointKind kind = JointKind::ConeTwist;
    // Twist axis (cone-twist) or hinge axis, in this object's local space.
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    // Cone-twist limits in degrees.
    float swingLimit = 30.0f;
    float twistLimit = 15.0f;
    // Hinge limits in degrees: how far this body may turn about the axis
    // (right-handed) from the rest pose, against the connected body.
    float lowLimit = -90.0f;
    float highLimit = 0.0f;

    ~BodyJoint() override;

    // Whether a constraint acts now (both bodies present, one physics-driven).
    bool Acting() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct physics_detail::Access;
    // The rest pose: where the pivot and axis frame sit in each object's local space.
    struct RestPose {
        bool taken = false;
        glm::vec3 pivotInConnected{0.0f};
        glm::quat turnInConnected{1.0f, 0.0f, 0.0f, 0.0f};  // this object's rotation in the connected one's space
    };
    // A copy keeps the limits and, inside a cloned tree, is remapped to the
    // copied body; it starts unregistered and takes its own rest pose.
    NotCopied<ProxyId> proxy_;
    NotCopied<RestPose> rest_;
};

}  // namespace bb
