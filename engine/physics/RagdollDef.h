#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/BodyJoint.h"

namespace bb {

// One body of a ragdoll: which joint object carries it, which body it hangs
// from, and its shape and joint.
struct RagdollBone {
    enum class Shape { Capsule, Box, Sphere };
    std::string joint;   // the joint object's name
    std::string parent;  // the joint of the body it hangs from; empty for the root body
    std::string tip;     // capsules reach from the joint to this child joint
    Shape shape = Shape::Capsule;
    float radius = 0.06f;    // capsule and sphere
    glm::vec3 size{0.3f};    // box
    glm::vec3 center{0.0f};  // box and sphere, in the joint's local units
    float massShare = 0.1f;  // of the ragdoll's total mass
    JointKind kind = JointKind::ConeTwist;
    glm::vec3 axis{0.0f, 1.0f, 0.0f};  // hinge axis in the joint's local space (the twist axis follows the bone)
    float swingLimit = 30.0f, twistLimit = 15.0f;
    float lowLimit = -90.0f, highLimit = 0.0f;
};

// The layout of a ragdoll: its bones, root first, and their total mass. The
// game gives the layout of its characters; the engine knows none.
struct RagdollDef {
    float totalMass = 20.0f;
    std::vector<RagdollBone> bones;
    int layer = -1;           // the physics layer of the bones' objects; -1 leaves theirs
    bool ownGroup = true;     // the bones never collide with each other (otherwise the layers decide)
    bool restorePose = true;  // going kinematic returns each bone to the local pose it had when it went limp
    // While animated the bones take no part in physics (no triggers, no
    // contacts, nothing to push): for characters whose bones only matter limp.
    bool dormantWhileAnimated = false;
};

}  // namespace bb
