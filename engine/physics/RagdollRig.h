#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/BodyJoint.h"

namespace bb {

class RigidBody;

// One body of a ragdoll: which joint object carries it, which body it hangs
// from, and its shape and joint.
struct RagdollBone {
    enum class Shape { Capsule, Box, Sphere };
    std::string joint;   // the joint object's name
    std::string parent;  // the joint of the body it hangs from; empty for the root body
    std::string tip;     // capsules reach from the joint to this child joint
    Shape shape = Shape::Capsule;
    float radius = 0.06f;            // capsule and sphere
    glm::vec3 size{0.3f};            // box
    glm::vec3 center{0.0f};          // box and sphere, in the joint's local units
    float massShare = 0.1f;          // of the rig's total mass
    JointKind kind = JointKind::ConeTwist;
    glm::vec3 axis{0.0f, 1.0f, 0.0f};  // hinge axis in the joint's local space (the twist axis follows the bone)
    float swingLimit = 30.0f, twistLimit = 15.0f;
    float lowLimit = -90.0f, highLimit = 0.0f;
};

// How to rig a character: its bones and their total mass.
struct RagdollDef {
    float totalMass = 20.0f;
    std::vector<RagdollBone> bones;
};

// Eleven bodies on the humanoid rig's joints: hips, chest, head, upper and
// lower arms and legs; hinges at elbows and knees, cone-twists elsewhere.
RagdollDef HumanoidRagdoll();

// Puts a ragdoll on a character: rigid bodies, colliders and joints on its
// joint objects. The bodies stay kinematic, following the animated pose,
// until the rig goes limp; going back to kinematic returns every bone to the
// local pose it had when it went limp, so the animation takes over cleanly.
// The bones of one rig never collide with each other.
class RagdollRig : public Component {
public:
    // Rigs the character below this object. Returns false, and adds nothing,
    // when a named joint is missing (the log names it).
    bool Build(const RagdollDef& def = HumanoidRagdoll());
    // Physics-driven (limp) or kinematic (animated).
    void SetLimp(bool limp);
    bool IsLimp() const { return limp_; }
    // The rig's bodies in the order of the definition; the first is the root body.
    const std::vector<Handle<RigidBody>>& Bodies() const { return bodies; }

    // Kept by Build; public so that a cloned character points at its own bodies.
    std::vector<Handle<RigidBody>> bodies;

private:
    bool limp_ = false;
};

}  // namespace bb
