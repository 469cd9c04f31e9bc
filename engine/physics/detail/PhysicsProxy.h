#pragma once
// The physics world's records of registered components. Only the physics
// module includes this; it keeps Bullet and Box2D out of the public headers.
// A record points at its component; the component names its record by a
// checked id, and takes the record away before it goes.
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <box2d/box2d.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"

namespace bb {

class Collider;
class RigidBody;
class PlanarBody;
class BodyJoint;
class SceneObject;

namespace physics_detail {

struct BodyProxy;
struct JointProxy;

// A registered collider. Its Bullet object is its own, or the body's when the
// collider gives a RigidBody its shape. A kinematic body shaped by a trigger
// needs nothing of a rigid body: it keeps the collider's own object. Until a
// Bullet object needs it the shape is not made (the bones of a dormant ragdoll),
// and while the body on its object is still to register in the same batch the
// collider has no object at all (pending).
struct ColliderProxy {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    uint32_t order = 0;                       // order of enabling; sorts trigger events
    std::shared_ptr<btCollisionShape> shape;  // shared by every collider of the same size (ShapeCache)
    std::unique_ptr<btCollisionObject> own;   // null while the shape is a full body's
    BodyProxy* body = nullptr;                // the body this collider shapes
    glm::vec3 scale{1.0f};                    // the world scale the shape was built for
    uint64_t pushedStep = ~0ull;
    bool awake = false;  // narrow-phased during the coming step
    // What the shape was built from, to notice fields edited straight after adding.
    ColliderShape builtShape;
    glm::vec3 builtCenter{0.0f};
    bool builtTrigger = false;

    // The Bullet object standing for the collider, or null while it has none.
    btCollisionObject* Object() const;
};

// A registered rigid body.
struct BodyProxy {
    RigidBody* rb = nullptr;
    SceneObject* object = nullptr;
    // Made when the body first joins the world as a rigid body: null while a
    // dormant body has never joined, and while the body is light.
    std::unique_ptr<btRigidBody> body;
    // A kinematic body shaped by a trigger, with no joints: its collider's own
    // object stands for it, out of the rigid bodies Bullet walks every step.
    bool light = false;
    ColliderProxy* primary = nullptr;
    std::vector<JointProxy*> joints;
    // The pose last written back to the transform, to tell our own writes from moves by code.
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 writtenScale{1.0f};
    bool written = false;
    int depth = 0;
    // Out of the Bullet world while kinematic (RigidBody::dormantWhileKinematic);
    // meanwhile the object holds back the marks of the body and its shaping
    // collider, so that moves of its branch are passed over.
    bool dormant = false;
    int heldMarks = 0;
    // The fields the Bullet body was last built from, to notice fields edited straight after adding.
    struct Built {
        float mass = 0, drag = 0, angularDrag = 0;
        bool kinematic = false, gravity = false, dormantWhileKinematic = false;
        glm::bvec3 freezePosition{false}, freezeRotation{false};
        bool operator==(const Built&) const = default;
    } built;
};

inline btCollisionObject* ColliderProxy::Object() const { return own ? own.get() : body ? body->body.get() : nullptr; }

// A registered joint, with its constraint while it acts.
struct JointProxy {
    BodyJoint* joint = nullptr;
    BodyProxy* own = nullptr;
    BodyProxy* connected = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    uint64_t seq = 0;  // order of registration, which is the order joints are refreshed in
};

// A registered 2D body.
struct Body2DProxy {
    PlanarBody* rb = nullptr;
    SceneObject* object = nullptr;
    b2Body* body = nullptr;
    glm::vec2 writtenPosition{0.0f};
    float writtenAngle = 0.0f;
    bool written = false;
};

// The record of a Bullet object's collider, or null for objects of no collider.
inline ColliderProxy* ProxyOf(const btCollisionObject* o) { return static_cast<ColliderProxy*>(o->getUserPointer()); }

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}  // namespace physics_detail
}  // namespace bb
