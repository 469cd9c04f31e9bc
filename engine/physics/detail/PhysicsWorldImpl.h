#pragma once
// The physics world's insides, shared by the files of the module that build
// them up: shapes and colliders (Shapes.cpp), bodies (Bodies.cpp), joints
// (Joints.cpp), the push of moved transforms and the write-back (MotionSync.cpp),
// trigger events (TriggerEvents.cpp); the 2D world is World2D.
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/objects/Handle.h"
#include "engine/physics/BodyJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlanarBody.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/LayerBroadphase.h"
#include "engine/physics/detail/PairFilter.h"
#include "engine/physics/detail/PhysicsProxy.h"
#include "engine/physics/detail/ProxyTable.h"
#include "engine/physics/detail/ShapeCache.h"
#include "engine/physics/detail/TriggerDispatcher.h"
#include "engine/physics/detail/VisitedSet.h"
#include "engine/physics/detail/World2D.h"
#include "engine/physics/detail/WorldPoses.h"

namespace bb {

class Component;

struct PhysicsWorld::Impl {
    using ColliderProxy = physics_detail::ColliderProxy;
    using BodyProxy = physics_detail::BodyProxy;
    using JointProxy = physics_detail::JointProxy;
    using Body2DProxy = physics_detail::Body2DProxy;

    explicit Impl(const PhysicsDef& d);
    ~Impl();

    PhysicsDef def;

    // Bullet's default pool of 4,096 contact manifolds is 3.6 MB touched up
    // front in every world; a level keeps a few hundred at most, and past the
    // pool Bullet takes them from the heap. (Pair algorithms are small and many
    // more: their pool stays.)
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        return info;
    }
    btDefaultCollisionConfiguration config{PoolSizes()};
    physics_detail::PairFilter filter;
    physics_detail::TriggerDispatcher dispatcher{&config, filter};
    physics_detail::LayerBroadphase broadphase{filter};
    btSequentialImpulseConstraintSolver solver;
    physics_detail::BulletWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape emptyShape;
    physics_detail::ShapeCache shapes;

    physics_detail::World2D world2D;

    physics_detail::ProxyTable<ColliderProxy> colliders;
    std::unordered_map<uint32_t, ColliderProxy*> byOrder;  // colliders by order of enabling
    physics_detail::ProxyTable<BodyProxy> bodies;
    physics_detail::ProxyTable<JointProxy> joints;
    // The joints a new body can change: those still missing a body, and those
    // acting (a refresh rebuilds their constraint). The rest are resolved and
    // idle, and a refresh leaves them as they are. Keyed by seq, so that they
    // are refreshed in registration order.
    std::map<uint64_t, JointProxy*> pendingJoints, actingJoints;
    uint64_t nextJointSeq = 0;
    std::vector<ProxyId> awake;  // colliders woken for the coming step
    // Registered since the last step; their fields are read again before it,
    // so that code setting fields right after AddComponent is not lost.
    std::vector<Handle<Collider>> freshColliders;
    std::vector<Handle<RigidBody>> freshBodies;
    std::vector<Handle<BodyJoint>> freshJoints;
    // Colliders waiting for the body on their object, which registers later in
    // the same batch and takes them as its shape; any left get their own object.
    std::vector<Handle<Collider>> pendingColliders;
    std::vector<BodyProxy*> dynamicBodies;
    // Trigger pairs inside each other after the last step, (low order, high order), sorted.
    std::vector<std::pair<uint32_t, uint32_t>> overlaps;
    std::vector<std::pair<uint32_t, uint32_t>> overlapsNow;  // scratch for the step's new list
    // The pairs inside as the manifolds last gave them, unsorted, and this step's scratch of the same.
    std::vector<std::pair<uint32_t, uint32_t>> overlapsRaw, overlapsRawNow;
    bool overlapsRawValid = false;
    uint32_t nextOrder = 1;
    uint64_t steps = 0;
    double accumulator = 0.0;

    // ---- records of components (null when not registered here)
    ColliderProxy* Find(const Collider& c) const;
    BodyProxy* Find(const RigidBody& rb) const;
    JointProxy* Find(const BodyJoint& j) const;

    // ---- shapes and colliders (Shapes.cpp)
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void BuildShape(ColliderProxy& p);                // takes the fields; a shape already made is remade
    void EnsureShape(ColliderProxy& p);               // a Bullet object is about to use the shape
    void SettlePending();                             // pending colliders whose body did not come get their own object
    static bool ShapeEdited(const ColliderProxy& p);  // fields differ from what the shape was built from
    void RefreshShape(ColliderProxy& p);              // size, centre or trigger flag changed
    static btTransform ColliderPose(const Collider& c, SceneObject& o);
    void AddObject(ColliderProxy& p);
    void RemoveObject(ColliderProxy& p);
    void Wake(ColliderProxy& p);
    void WakeTouching(const btCollisionObject& o);
    void SleepWoken();

    // ---- bodies (Bodies.cpp)
    void AddBody(RigidBody& rb);
    void RemoveBody(RigidBody& rb);
    void AttachPrimary(BodyProxy& b, ColliderProxy* c);
    void RebuildBody(BodyProxy& b);
    void EnsureBody(BodyProxy& b);  // the rigid body, made on first need
    bool WantsLight(const BodyProxy& b) const;
    void BuildLight(BodyProxy& b);  // the shaping collider's own object stands for the body
    void DropLight(BodyProxy& b);
    void RefreshBody(BodyProxy& b);  // mass, gravity, damping, freezes; the velocity carries on
    static BodyProxy::Built BuiltFrom(const RigidBody& rb);
    void SetKinematic(BodyProxy& b, bool kinematic);
    void ListDynamic(BodyProxy& b);
    bool WantsDormant(const BodyProxy& b) const;
    void HoldMarks(BodyProxy& b, bool dormant);
    void UpdateDormancy(BodyProxy& b);  // after a joint of it started or stopped acting

    // ---- joints (Joints.cpp)
    void AddJoint(BodyJoint& j);
    void RemoveJoint(BodyJoint& j);
    void ResolveJoint(JointProxy& j);
    void UnresolveJoint(JointProxy& j);
    void RefreshJoint(JointProxy& j);
    void TrackJoint(JointProxy& j);
    void RefreshJointsForNewBody();

    // ---- stepping (MotionSync.cpp)
    void ApplyFresh();
    void SyncMoved();
    struct WorldPose {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    enum class Kind : uint8_t { Unknown, None, Collider, Body, Body2D };
    std::vector<Kind> kinds;             // by component type id
    physics_detail::VisitedSet visited;  // this step's pushes
    physics_detail::WorldPoses poses;    // during the pushes, and during the write-back
    std::vector<std::pair<SceneObject*, WorldPose>> pushStack;
    std::vector<Handle<SceneObject>> moved;
    std::vector<SceneObject*> movedObjects;  // the moved objects still there, taken once a step
    // The bodies the last write-back wrote, in its order, and the moves it
    // noted, taken at once: a move by anything else before the next step then
    // shows on the objects' flags.
    std::vector<ProxyId> writtenBodies;
    std::vector<Handle<SceneObject>> writtenMoves;
    // Objects of written bodies that nothing moved since, whose branches hold
    // no other record: pushing them would change nothing.
    physics_detail::VisitedSet untouched;
    void FindUntouched();
    bool OnlyUntouchedBelow(const SceneObject& o, int own) const;
    // What a component is to the pushes, known by its type after the first of it.
    Kind KindOf(Component& c) {
        const TypeId t = c.Type();
        return t < kinds.size() && kinds[t] != Kind::Unknown ? kinds[t] : LearnKind(c);
    }
    Kind LearnKind(Component& c);
    void Push(SceneObject& o);
    bool PushOwn(SceneObject& o, const WorldPose& at);
    void PushChildren(const SceneObject& o, const WorldPose& at);
    void PrefetchPush(const SceneObject& o, int stage);
    void PushCollider(ColliderProxy& p, const WorldPose& at);
    void WriteBack();

    // ---- trigger events (TriggerEvents.cpp)
    void DetectTriggers();
    void FindOverlaps(std::vector<std::pair<uint32_t, uint32_t>>& out);
    void DeliverTriggers();
    void DropPairs(uint32_t order);
};

namespace physics_detail {

// The current physics world's insides, or null when none is installed.
PhysicsWorld::Impl* CurrentImpl();
// The current world's records of registered components, or null.
ColliderProxy* Find(const Collider& c);
BodyProxy* Find(const RigidBody& rb);
JointProxy* Find(const BodyJoint& j);
Body2DProxy* Find(const PlanarBody& rb);

}  // namespace physics_detail

}  // namespace bb
