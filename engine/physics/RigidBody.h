#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/NotCopied.h"
#include "engine/physics/ProxyId.h"

namespace bb {

namespace physics_detail {
struct Access;
}

// A body simulated by the 3D physics world. It takes its shape from the first
// collider enabled on its own object; further colliders there follow its pose.
// Kinematic bodies follow their transform (animation, code); physics-driven
// ones move under gravity, contacts and impulses, and their poses are written
// back to the transform after each fixed step.
class RigidBody : public Component {
public:
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    // Linear and angular damping, per second.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    // Axes along or about which the body never moves.
    glm::bvec3 freezePosition{false};
    glm::bvec3 freezeRotation{false};
    // When set, turning kinematic again puts the object back at the local pose it
    // had when it went physics-driven, so animation resumes from its own pose
    // (ragdoll bones).
    bool restorePoseOnKinematic = false;
    // When set, the body takes no part in physics while it is kinematic and no
    // joint of it acts: it meets no body and no trigger, and moving it costs
    // nothing. It joins the world when it goes physics-driven or a joint of it
    // starts to act (the bones of a ragdoll that only matter once it is limp).
    bool dormantWhileKinematic = false;

    ~RigidBody() override;

    bool IsKinematic() const { return isKinematic; }
    // Switches between kinematic and physics-driven. Either way the velocity starts at zero.
    void SetKinematic(bool kinematic);
    void SetMass(float m);
    void SetUseGravity(bool use);
    // Changes the velocity of a physics-driven body by impulse / mass at once
    // (world axes). Kinematic bodies ignore it.
    void AddImpulse(const glm::vec3& worldImpulse);
    // Pushes a physics-driven body with a force (world axes) during the next fixed step.
    void AddForce(const glm::vec3& worldForce);
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);
    // Whether a physics-driven body has come to rest and stopped simulating.
    bool IsSleeping() const;
    // Bodies of one group never collide with each other (a ragdoll's bones); 0 is no group.
    void SetCollisionGroup(int group);
    int CollisionGroup() const { return group_; }
    bool Registered() const { return !proxy_.value.None(); }
    // Whether the registered body is out of the world now (see dormantWhileKinematic).
    bool Dormant() const;
    // Applies edits made straight to the public fields of a registered body; the velocity carries on.
    void ApplyChanges();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct physics_detail::Access;
    // The local pose the body had when it last went physics-driven.
    struct SavedPose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool saved = false;
    };
    int group_ = 0;
    // A copy (a clone) starts unregistered and at rest.
    NotCopied<ProxyId> proxy_;
    NotCopied<SavedPose> savedPose_;
};

}  // namespace bb
