#pragma once
#include <glm/glm.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/NotCopied.h"
#include "engine/physics/ProxyId.h"

namespace bb {

namespace physics_detail {
struct Access;
}

// How AddForce applies a 2D push.
enum class PlanarForce {
    Force,    // spread over the next fixed step (newtons)
    Impulse,  // changes the velocity at once by push / mass
};

// A body of the 2D physics world, moving in its object's world x and y and
// turning about z. It has no shape of its own: it falls, flies and spins.
class PlanarBody : public Component {
public:
    float mass = 1.0f;
    float gravityScale = 1.0f;
    bool isKinematic = false;
    float drag = 0.0f;
    float angularDrag = 0.05f;

    ~PlanarBody() override;

    void AddForce(const glm::vec2& force, PlanarForce mode = PlanarForce::Force);
    glm::vec2 Velocity() const;
    void SetVelocity(const glm::vec2& v);
    float AngularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    void SetKinematic(bool kinematic);
    bool IsKinematic() const { return isKinematic; }
    bool Registered() const { return !proxy_.value.None(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct physics_detail::Access;
    // A copy (a clone) starts unregistered.
    NotCopied<ProxyId> proxy_;
};

}  // namespace bb
