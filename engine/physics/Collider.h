#pragma once
#include <glm/glm.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/NotCopied.h"
#include "engine/physics/ProxyId.h"

namespace bb {

class RigidBody;
namespace physics_detail {
struct Access;
}

// The shape of a collider in its object's local units; the object's world
// (lossy) scale is applied on top, so a character that grows by scale grows
// its colliders with it.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 size{1.0f};  // box: full edge lengths
    float radius = 0.5f;   // sphere and capsule
    float height = 2.0f;   // capsule: end to end, caps included
    int axis = 1;          // capsule: 0 x, 1 y, 2 z
};

// A volume on a scene object that the 3D physics world knows about. A solid
// collider is something bodies rest on and bounce off; a trigger only reports
// enter and exit to every component of both objects (disabled ones too, so a
// component can switch itself on in response), each given the other collider. A collider on an object
// without a RigidBody follows its transform (the player moves that way and
// still fires triggers). Switching it off drops every contact silently: no
// exit goes to anybody, and it enters afresh once switched back on.
class Collider : public Component {
public:
    // Offset of the shape from the object's origin, in local units.
    glm::vec3 center{0.0f};
    // Reports overlaps instead of colliding.
    bool isTrigger = false;

    ~Collider() override;

    bool IsTrigger() const { return isTrigger; }
    // Turns the collider into a trigger or back into a solid; contacts carry on.
    void SetTrigger(bool trigger);
    void SetCenter(const glm::vec3& c);
    // The shape before the object's scale.
    virtual ColliderShape Shape() const = 0;
    // The RigidBody this collider gives its shape to, or null.
    RigidBody* AttachedRigidBody() const;
    // Whether the physics world holds this collider (enabled, active, physics installed).
    bool Registered() const { return !proxy_.value.None(); }
    // Applies edits made straight to the public fields of a registered collider.
    void ApplyChanges() { ShapeChanged(); }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Derived classes call this after their dimensions change.
    void ShapeChanged();

private:
    friend struct physics_detail::Access;
    // A copy (a clone) starts unregistered; its own enabling hook registers it.
    NotCopied<ProxyId> proxy_;
};

}  // namespace bb
