#pragma once
#include <vector>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/physics/RagdollDef.h"

namespace bb {

class RigidBody;

// Puts a ragdoll of any layout on a character: rigid bodies, colliders and
// joints on its joint objects, joining physics as one batch. The bodies stay
// kinematic, following the animated pose, until the ragdoll goes limp; going
// back to kinematic returns every bone to the local pose it had when it went
// limp, so the animation takes over cleanly. The bones of one ragdoll never
// collide with each other. (The layout may leave out the last two.)
class Ragdoll : public Component {
public:
    // Rigs the character below this object with the layout. Returns false,
    // and adds nothing, when a named joint is missing (the log names it).
    bool Build(const RagdollDef& def);
    // Physics-driven (limp) or kinematic (animated).
    void SetLimp(bool limp);
    bool IsLimp() const { return limp_; }
    // The bodies in the order of the layout; the first is the root body.
    const std::vector<Handle<RigidBody>>& Bodies() const { return bodies; }

    // Kept by Build; public so that a cloned character points at its own bodies.
    std::vector<Handle<RigidBody>> bodies;

private:
    bool limp_ = false;
};

}  // namespace bb
