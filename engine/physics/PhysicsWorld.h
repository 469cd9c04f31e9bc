#pragma once
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/runtime/Systems.h"

namespace bb {

class Context;
class Collider;
class RigidBody;
class PlanarBody;
class BodyJoint;
class SceneObject;
namespace physics_detail {
struct Access;
}

// Settings of the physics world; say only what differs.
struct PhysicsDef {
    // One fixed step; headless runs step exactly this much per frame-time share.
    double fixedStep = 1.0 / 60.0;
    // At most this many fixed steps per frame; a longer frame drops the excess time.
    int maxSubsteps = 4;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    glm::vec2 gravity2D{0.0f, -9.81f};
};

// Figures of the world, for tests, benchmarks and the developer overlay.
struct PhysicsStats {
    size_t colliders = 0;
    size_t bodies = 0;
    size_t joints = 0;  // constraints acting now
    size_t bodies2D = 0;
    size_t shapes = 0;        // collider shapes alive: colliders of one size at one scale share one
    size_t overlaps = 0;      // trigger pairs inside each other now
    uint64_t fixedSteps = 0;  // since the world was made
};

// The 3D world (rigid bodies, colliders, triggers, joints) and the 2D world,
// stepped together at a fixed rate in the frame's physics slot. Each fixed
// step pushes only the transforms that moved since the last one, simulates,
// writes back the poses of physics-driven bodies, then delivers trigger exits
// and enters in a fixed order: exits before enters, pairs by the order in
// which their colliders were enabled.
class PhysicsWorld : public FrameSystem {
public:
    explicit PhysicsWorld(const PhysicsDef& def = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Runs the fixed steps that the frame's game time calls for.
    void Step(const Clock& clock) override;
    // Runs exactly one fixed step now.
    void FixedStep();

    // Whether objects on layers a and b meet (solids collide, triggers report). All pairs meet at first.
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    double FixedDeltaTime() const;
    PhysicsStats Stats() const;

    // Registration, called by the components' enabling and disabling hooks.
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(RigidBody& b);
    void Remove(RigidBody& b);
    void Add(BodyJoint& j);
    void Remove(BodyJoint& j);
    void Add(PlanarBody& b);
    void Remove(PlanarBody& b);

    // The world's insides, known only inside the physics module (detail/PhysicsWorldImpl.h).
    struct Impl;

private:
    friend struct physics_detail::Access;
    std::unique_ptr<Impl> impl_;
};

// The physics world of the current engine context, or null when none is installed.
PhysicsWorld* EnginePhysics();
// Installs the physics world into the frame's physics slot and registers every
// collider and body already live in the context's world.
PhysicsWorld& InstallPhysics(Context& ctx, const PhysicsDef& def = {});

}  // namespace bb
