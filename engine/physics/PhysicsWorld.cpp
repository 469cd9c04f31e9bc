#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Context.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/BodyJoint.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/PlanarBody.h"
#include "engine/physics/SphereCollider.h"

namespace bb {

namespace {

ColliderProxy* ProxyOf(const btCollisionObject* o) { return static_cast<ColliderProxy*>(o->getUserPointer()); }

// The dynamics world without its per-step walks over every collision object:
// colliders that follow transforms get their bounds refreshed when they are
// pushed, so a standing crowd adds nothing to a step.
class BulletWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Takes over a manager allocated with btAlignedAlloc, as the base class frees it so.
    void UseIslandManager(btSimulationIslandManager* m) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        m_islandManager = m;
    }

    // Kinematic bodies only move when pushed, and get their bounds then.
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* b = m_nonStaticRigidBodies[i];
            if (b->isActive() && !b->isKinematicObject()) updateSingleAabb(b);
        }
    }

    void saveKinematicState(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* b = m_nonStaticRigidBodies[i];
            if (b->getActivationState() != ISLAND_SLEEPING && b->isKinematicObject()) b->saveKinematicState(dt);
        }
    }
};

// Island bookkeeping over the bodies that can move only. Objects that never
// simulate keep the tags they were given when added (-1 / -2), which is what
// the stock manager would write into them each step.
class IslandManager : public btSimulationIslandManager {
public:
    explicit IslandManager(btDiscreteDynamicsWorld& w) : world_(w) {}

    void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override {
        auto& bodies = world_.getNonStaticRigidBodies();
        int index = 0;
        for (int i = 0; i < bodies.size(); ++i) {
            btRigidBody* b = bodies[i];
            if (!b->isStaticOrKinematicObject()) b->setIslandTag(index++);
            else b->setIslandTag(-1);
            b->setCompanionId(-1);
            b->setHitFraction(1.0f);
        }
        initUnionFind(index);
        findUnions(dispatcher, colWorld);
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        auto& bodies = world_.getNonStaticRigidBodies();
        int index = 0;
        for (int i = 0; i < bodies.size(); ++i) {
            btRigidBody* b = bodies[i];
            if (!b->isStaticOrKinematicObject()) {
                b->setIslandTag(getUnionFind().find(index));
                // buildIslands reads the body back from the world's array at this offset.
                getUnionFind().getElement(index).m_sz = b->getWorldArrayIndex();
                b->setCompanionId(-1);
                ++index;
            } else {
                b->setIslandTag(-1);
                b->setCompanionId(-2);
            }
        }
    }

private:
    btDiscreteDynamicsWorld& world_;
};

}  // namespace

// ---- the world's state ----------------------------------------------------------

struct PhysicsWorld::Impl {
    PhysicsWorld* self = nullptr;
    PhysicsDef def;
    uint32_t layerMask[32];

    // Decides which pairs the broad phase keeps: layers that meet, not two
    // colliders of one object or one body group, and something that can report
    // (a trigger) or respond (a physics-driven body).
    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* a = ProxyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
            auto* b = ProxyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
            return a && b && impl->Meet(*a, *b);
        }
    };

    // Trigger pairs are narrow-phased apart from the simulation, after the
    // bodies have moved, from scratch: a persistent manifold keeps old points
    // that a trigger would read as still inside.
    class Dispatcher : public btCollisionDispatcher {
    public:
        Dispatcher(btCollisionConfiguration* c, Impl* impl) : btCollisionDispatcher(c), impl_(impl) {
            setNearCallback(&Dispatcher::Near);
        }
        bool triggerPhase = false;

        static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
            auto& self = static_cast<Dispatcher&>(d);
            auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            const ColliderProxy* a = ProxyOf(o0);
            const ColliderProxy* b = ProxyOf(o1);
            const bool trigger = a && b && (a->collider->IsTrigger() || b->collider->IsTrigger());
            if (trigger != self.triggerPhase) return;
            if (trigger) {
                // Pairs at rest keep their last answer.
                if (!d.needsCollision(o0, o1)) return;
                if (pair.m_algorithm) {
                    btManifoldArray manifolds;
                    pair.m_algorithm->getAllContactManifolds(manifolds);
                    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
                }
            }
            btCollisionDispatcher::defaultNearCallback(pair, d, info);
        }
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            if (!btCollisionDispatcher::needsCollision(a, b)) return false;
            const ColliderProxy* pa = ProxyOf(a);
            const ColliderProxy* pb = ProxyOf(b);
            return pa && pb && impl_->LayersMeet(*pa, *pb);
        }

    private:
        Impl* impl_;
    };

    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config, this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    BulletWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
    btEmptyShape emptyShape;

    b2World world2D{b2Vec2(0.0f, -9.81f)};

    std::unordered_map<uint32_t, std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::vector<std::unique_ptr<JointProxy>> joints;
    // The joints a new body can change: those still missing a body, and those
    // acting (a refresh rebuilds their constraint). The rest are resolved and
    // idle, and a refresh leaves them as they are. Keyed by seq, so that they
    // are refreshed in registration order.
    std::map<uint64_t, JointProxy*> pendingJoints, actingJoints;
    uint64_t nextJointSeq = 0;
    std::vector<std::unique_ptr<Body2DProxy>> bodies2D;
    std::vector<uint32_t> awake;  // colliders woken for the coming step, by id
    // Registered since the last step; their fields are read again before it,
    // so that code setting fields right after AddComponent is not lost.
    std::vector<Handle<Collider>> freshColliders;
    std::vector<Handle<RigidBody>> freshBodies;
    std::vector<Handle<BodyJoint>> freshJoints;
    std::vector<BodyProxy*> dynamicBodies;
    std::vector<Body2DProxy*> dynamicBodies2D;
    // Trigger pairs inside each other after the last step, (low id, high id), sorted.
    std::vector<std::pair<uint32_t, uint32_t>> overlaps;
    std::vector<std::pair<uint32_t, uint32_t>> overlapsNow;  // scratch for the step's new list
    uint32_t nextId = 1;
    uint64_t steps = 0;
    double accumulator = 0.0;

    explicit Impl(PhysicsWorld* s, const PhysicsDef& d) : self(s), def(d) {
        std::fill(std::begin(layerMask), std::end(layerMask), ~0u);
        filter.impl = this;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // The fixed tree takes every proxy that stopped moving; the stock setting
        // then rebalances 1% of all its leaves each step, every step a crowd
        // character stops animating. One pass a step keeps that flat.
        broadphase.m_fupdates = 0;
        world.setGravity(ToBt(def.gravity));
        world.setForceUpdateAllAabbs(false);
        world2D.SetGravity(b2Vec2(def.gravity2D.x, def.gravity2D.y));
        ReplaceIslandManager();
    }

    void ReplaceIslandManager();

    bool LayersMeet(const ColliderProxy& a, const ColliderProxy& b) const {
        const int la = a.object->Layer(), lb = b.object->Layer();
        return (layerMask[la] >> lb) & 1u;
    }
    static bool Dynamic(const ColliderProxy& p);
    bool Meet(const ColliderProxy& a, const ColliderProxy& b) const {
        if (a.object == b.object) return false;
        if (!LayersMeet(a, b)) return false;
        if (a.body && b.body && a.body->rb->CollisionGroup() != 0 &&
            a.body->rb->CollisionGroup() == b.body->rb->CollisionGroup())
            return false;
        const bool report = a.collider->IsTrigger() || b.collider->IsTrigger();
        return report || Dynamic(a) || Dynamic(b);
    }

    // ---- shapes and poses
    std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const glm::vec3& scale) const;
    void BuildShape(ColliderProxy& p) const {
        p.shape = MakeShape(*p.collider, p.scale);
        p.builtShape = p.collider->Shape();
        p.builtCenter = p.collider->center;
        p.builtTrigger = p.collider->IsTrigger();
    }
    static btTransform ColliderPose(const Collider& c, SceneObject& o);
    void AddObject(ColliderProxy& p);
    void RemoveObject(ColliderProxy& p);
    void Wake(ColliderProxy& p);
    void WakeTouching(const btCollisionObject& o);

    // ---- bodies
    void AttachPrimary(BodyProxy& b, ColliderProxy* c);
    void RebuildBody(BodyProxy& b);
    static BodyProxy::Built BuiltFrom(const RigidBody& rb);
    void SetKinematic(BodyProxy& b, bool kinematic);
    void ListDynamic(BodyProxy& b);

    // ---- joints
    void ResolveJoint(JointProxy& j);
    void UnresolveJoint(JointProxy& j);
    void RefreshJoint(JointProxy& j);
    void TrackJoint(JointProxy& j);
    void RefreshJointsForNewBody();

    // ---- stepping
    void ApplyFresh();
    void SyncMoved();
    struct WorldPose {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    enum class Kind : uint8_t { Unknown, None, Collider, Body, Body2D };
    std::vector<Kind> kinds;                        // by component type id
    std::unordered_set<const SceneObject*> visited;  // this step's pushes
    std::vector<std::pair<SceneObject*, WorldPose>> pushStack;
    std::vector<Handle<SceneObject>> moved;
    Kind KindOf(Component& c);
    void Push(SceneObject& o);
    void PushCollider(ColliderProxy& p, const WorldPose& at);
    void PushBody2D(Body2DProxy& p);
    void WriteBack();
    void DetectTriggers();
    void FindOverlaps(std::vector<std::pair<uint32_t, uint32_t>>& out);
    void DeliverTriggers();
    void DropPairs(uint32_t id);
};

bool PhysicsWorld::Impl::Dynamic(const ColliderProxy& p) { return p.body && !p.body->rb->IsKinematic(); }

void PhysicsWorld::Impl::ReplaceIslandManager() {
    // The stock manager walks every collision object twice a step; ours walks the bodies.
    void* mem = btAlignedAlloc(sizeof(IslandManager), 16);
    world.UseIslandManager(new (mem) IslandManager(world));
}

btCollisionObject* ColliderProxy::Object() const { return own ? own.get() : body->body.get(); }

// ---- shapes and poses ------------------------------------------------------------

static bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.size == b.size && a.radius == b.radius && a.height == b.height && a.axis == b.axis;
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::MakeShape(const Collider& c, const glm::vec3& scaleIn) const {
    const glm::vec3 s = glm::abs(scaleIn);
    const ColliderShape shape = c.Shape();
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            const glm::vec3 half = glm::max(glm::abs(shape.size) * s * 0.5f, glm::vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin lies inside the box; keep it well below the smallest half extent.
            box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(1e-4f, std::fabs(shape.radius) * std::max({s.x, s.y, s.z})));
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(shape.axis, 0, 2);
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::max(1e-4f, std::fabs(shape.radius) * across);
            const float cylinder = std::max(0.0f, std::fabs(shape.height) * s[axis] - 2.0f * r);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return nullptr;
}

btTransform PhysicsWorld::Impl::ColliderPose(const Collider& c, SceneObject& o) {
    const Transform& t = o.GetTransform();
    const glm::quat r = t.Rotation();
    const glm::vec3 p = t.Position() + r * (c.center * t.LossyScale());
    return btTransform(ToBt(r), ToBt(p));
}

void PhysicsWorld::Impl::Wake(ColliderProxy& p) {
    if (!p.own || p.awake) return;
    p.awake = true;
    p.own->forceActivationState(ACTIVE_TAG);
    awake.push_back(p.id);
}

void PhysicsWorld::Impl::AddObject(ColliderProxy& p) {
    btCollisionObject* o = p.Object();
    o->setUserPointer(&p);
    if (p.own) {
        int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        if (p.collider->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        p.own->setCollisionFlags(flags);
        p.own->setCollisionShape(p.shape.get());
        p.own->setWorldTransform(ColliderPose(*p.collider, *p.object));
        p.own->setIslandTag(-1);
        p.own->setCompanionId(-2);
        world.addCollisionObject(p.own.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        // Narrow-phased in the coming step, so that contacts already inside are found again.
        p.awake = false;
        Wake(p);
    }
}

void PhysicsWorld::Impl::RemoveObject(ColliderProxy& p) {
    // The awake list is by id and skips what is gone, so removal stays O(1).
    p.awake = false;
    if (!p.own) return;
    WakeTouching(*p.own);
    world.removeCollisionObject(p.own.get());
}

// Bodies resting on something that goes away must fall, not sleep in the air.
void PhysicsWorld::Impl::WakeTouching(const btCollisionObject& o) {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* other = m->getBody0() == &o ? m->getBody1() : (m->getBody1() == &o ? m->getBody0() : nullptr);
        if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

void PhysicsWorld::Impl::DropPairs(uint32_t id) {
    std::erase_if(overlaps, [id](const auto& pr) { return pr.first == id || pr.second == id; });
}

// ---- bodies ----------------------------------------------------------------------

void PhysicsWorld::Impl::ListDynamic(BodyProxy& b) {
    auto it = std::find(dynamicBodies.begin(), dynamicBodies.end(), &b);
    const bool dynamic = b.body && !b.rb->IsKinematic();
    if (dynamic && it == dynamicBodies.end()) dynamicBodies.push_back(&b);
    if (!dynamic && it != dynamicBodies.end()) dynamicBodies.erase(it);
}

// Puts the body back into the Bullet world with its current shape, mass and mode.
BodyProxy::Built PhysicsWorld::Impl::BuiltFrom(const RigidBody& rb) {
    return {rb.mass, rb.drag, rb.angularDrag, rb.isKinematic, rb.useGravity, rb.freezePosition, rb.freezeRotation};
}

void PhysicsWorld::Impl::RebuildBody(BodyProxy& b) {
    btRigidBody& body = *b.body;
    if (body.isInWorld()) {
        WakeTouching(body);
        world.removeRigidBody(&body);
    }
    RigidBody& rb = *b.rb;
    b.built = BuiltFrom(rb);
    btCollisionShape* shape = b.primary ? b.primary->shape.get() : &emptyShape;
    body.setCollisionShape(shape);
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (rb.IsKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!b.primary || b.primary->collider->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    const float mass = rb.IsKinematic() ? 0.0f : std::max(1e-4f, rb.mass);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        if (b.primary) shape->calculateLocalInertia(mass, inertia);
        else inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.01f);  // a 0.1 sphere, so it can still turn
    }
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    body.setDamping(std::max(0.0f, rb.drag) / (1.0f + std::max(0.0f, rb.drag)),
                    std::max(0.0f, rb.angularDrag) / (1.0f + std::max(0.0f, rb.angularDrag)));
    body.setLinearFactor(btVector3(rb.freezePosition.x ? 0 : 1, rb.freezePosition.y ? 0 : 1, rb.freezePosition.z ? 0 : 1));
    body.setAngularFactor(btVector3(rb.freezeRotation.x ? 0 : 1, rb.freezeRotation.y ? 0 : 1, rb.freezeRotation.z ? 0 : 1));
    body.setFlags(rb.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    body.setSleepingThresholds(0.05f, 0.05f);
    const Collider* shaping = b.primary ? b.primary->collider : nullptr;
    btTransform pose = shaping ? ColliderPose(*shaping, *b.object)
                               : btTransform(ToBt(b.object->GetTransform().Rotation()), ToBt(b.object->GetTransform().Position()));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setUserPointer(b.primary);
    world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    body.setGravity(rb.useGravity ? world.getGravity() : btVector3(0, 0, 0));
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
    b.written = false;
    ListDynamic(b);
}

// The collider c (or none) becomes the body's shape; a collider that had its
// own Bullet object gives it up.
void PhysicsWorld::Impl::AttachPrimary(BodyProxy& b, ColliderProxy* c) {
    if (c && c->own) {
        RemoveObject(*c);
        c->own.reset();
    }
    if (c) c->body = &b;
    b.primary = c;
    RebuildBody(b);
}

void PhysicsWorld::Impl::SetKinematic(BodyProxy& b, bool kinematic) {
    RigidBody& rb = *b.rb;
    SceneObject& o = *b.object;
    if (!kinematic) {
        rb.savedLocalPosition_ = o.GetTransform().LocalPosition();
        rb.savedLocalRotation_ = o.GetTransform().LocalRotation();
        rb.hasSavedPose_ = true;
    } else if (rb.restorePoseOnKinematic && rb.hasSavedPose_) {
        o.GetTransform().SetLocalPosition(rb.savedLocalPosition_);
        o.GetTransform().SetLocalRotation(rb.savedLocalRotation_);
    }
    rb.isKinematic = kinematic;
    RebuildBody(b);
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    for (JointProxy* j : b.joints) RefreshJoint(*j);
}

// ---- joints ----------------------------------------------------------------------

void PhysicsWorld::Impl::ResolveJoint(JointProxy& j) {
    if (j.own && j.connected) return;
    BodyJoint& joint = *j.joint;
    RigidBody* own = joint.Object().GetComponent<RigidBody>();
    RigidBody* other = joint.connectedBody.Get();
    if (!own || !other || own == other || !own->proxy_ || !other->proxy_) return;
    j.own = own->proxy_;
    j.connected = other->proxy_;
    j.own->joints.push_back(&j);
    j.connected->joints.push_back(&j);
    if (!joint.hasRest_) {
        // The rest pose is the pose the joint first meets both bodies in.
        const Transform& mine = joint.Object().GetTransform();
        const Transform& theirs = other->Object().GetTransform();
        joint.restPivotInConnected_ = theirs.InverseTransformPoint(mine.Position());
        joint.restTurnInConnected_ = glm::inverse(theirs.Rotation()) * mine.Rotation();
        joint.hasRest_ = true;
    }
    TrackJoint(j);
}

void PhysicsWorld::Impl::UnresolveJoint(JointProxy& j) {
    if (j.constraint) {
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    for (BodyProxy* b : {j.own, j.connected})
        if (b) std::erase(b->joints, &j);
    j.own = j.connected = nullptr;
    TrackJoint(j);
}

void PhysicsWorld::Impl::TrackJoint(JointProxy& j) {
    if (j.own && j.connected) pendingJoints.erase(j.seq);
    else pendingJoints.emplace(j.seq, &j);
    if (j.constraint) actingJoints.emplace(j.seq, &j);
    else actingJoints.erase(j.seq);
}

// Resolves and refreshes, in registration order, every joint for which that
// is not a no-op; a crowd of idle rigs is never walked.
void PhysicsWorld::Impl::RefreshJointsForNewBody() {
    std::vector<JointProxy*> todo;
    todo.reserve(pendingJoints.size() + actingJoints.size());
    auto p = pendingJoints.begin();
    auto a = actingJoints.begin();
    while (p != pendingJoints.end() || a != actingJoints.end()) {
        const bool takeP = a == actingJoints.end() || (p != pendingJoints.end() && p->first <= a->first);
        const bool takeA = p == pendingJoints.end() || (a != actingJoints.end() && a->first <= p->first);
        todo.push_back(takeP ? p->second : a->second);
        if (takeP) ++p;
        if (takeA) ++a;
    }
    for (JointProxy* j : todo) {
        ResolveJoint(*j);
        RefreshJoint(*j);
    }
}

void PhysicsWorld::Impl::RefreshJoint(JointProxy& j) {
    const bool act = j.own && j.connected && (!j.own->rb->IsKinematic() || !j.connected->rb->IsKinematic());
    if (j.constraint) {
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
        actingJoints.erase(j.seq);
    }
    if (!act) return;
    const BodyJoint& joint = *j.joint;
    // Frames in body space: a body sits at its object's origin plus the shaping collider's centre.
    auto bodyFrame = [](const BodyProxy& b, const glm::vec3& localPivot, const glm::quat& localFrame) {
        const glm::vec3 scale = b.object->GetTransform().LossyScale();
        const glm::vec3 center = b.primary ? b.primary->collider->center : glm::vec3(0.0f);
        return btTransform(ToBt(localFrame), ToBt((localPivot - center) * scale));
    };
    // Bullet turns cone-twists about the frames' x axis and hinges about their z axis.
    const glm::vec3 axis = glm::length(joint.axis) > 1e-6f ? glm::normalize(joint.axis) : glm::vec3(0, 1, 0);
    const glm::vec3 base = joint.kind == JointKind::Hinge ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    const glm::quat inOwn(base, axis);
    const btTransform frameOwn = bodyFrame(*j.own, glm::vec3(0.0f), inOwn);
    const btTransform frameOther = bodyFrame(*j.connected, joint.restPivotInConnected_, joint.restTurnInConnected_ * inOwn);
    if (joint.kind == JointKind::Hinge) {
        auto hinge = std::make_unique<btHingeConstraint>(*j.connected->body, *j.own->body, frameOther, frameOwn);
        // Bullet measures the angle of the first body against the second, the
        // reverse of ours (this body turned about the axis, right-handed).
        hinge->setLimit(glm::radians(-joint.highLimit), glm::radians(-joint.lowLimit));
        j.constraint = std::move(hinge);
    } else {
        auto cone = std::make_unique<btConeTwistConstraint>(*j.connected->body, *j.own->body, frameOther, frameOwn);
        const float swing = glm::radians(std::clamp(joint.swingLimit, 0.0f, 179.0f));
        cone->setLimit(swing, swing, glm::radians(std::clamp(joint.twistLimit, 0.0f, 179.0f)));
        j.constraint = std::move(cone);
    }
    world.addConstraint(j.constraint.get(), true);
    actingJoints.emplace(j.seq, &j);
    j.own->body->activate(true);
    j.connected->body->activate(true);
}

// ---- stepping --------------------------------------------------------------------

void PhysicsWorld::Impl::PushCollider(ColliderProxy& p, const WorldPose& at) {
    if (p.pushedStep == steps) return;
    p.pushedStep = steps;
    if (at.scale != p.scale) {
        p.scale = at.scale;
        BuildShape(p);
        if (p.body && p.body->rb->IsKinematic() && p.body->body->isInWorld()) {
            // A kinematic body's mass does not hang on its shape: swap the shape
            // in place rather than take the body out of the world and back.
            btRigidBody& body = *p.body->body;
            WakeTouching(body);
            body.setCollisionShape(p.shape.get());
            body.setWorldTransform(ColliderPose(*p.collider, *p.object));
            body.activate(true);
            world.updateSingleAabb(&body);
            for (JointProxy* j : p.body->joints) RefreshJoint(*j);
        } else if (p.body) {
            RebuildBody(*p.body);
            for (JointProxy* j : p.body->joints) RefreshJoint(*j);
        } else {
            RemoveObject(p);
            AddObject(p);
        }
        return;
    }
    const btTransform pose(ToBt(at.rotation), ToBt(at.position + at.rotation * (p.collider->center * at.scale)));
    if (p.own) {
        p.own->setWorldTransform(pose);
        world.updateSingleAabb(p.own.get());
        Wake(p);
        return;
    }
    BodyProxy& b = *p.body;
    if (!b.rb->IsKinematic()) {
        // Our own write-back is not a move; anything else teleports the body.
        const Transform& t = p.object->GetTransform();
        if (b.written && t.Position() == b.writtenPosition && t.Rotation() == b.writtenRotation) return;
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
    } else {
        b.body->setWorldTransform(pose);
    }
    b.body->activate(true);
    world.updateSingleAabb(b.body.get());
}

void PhysicsWorld::Impl::PushBody2D(Body2DProxy& p) {
    const Transform& t = p.object->GetTransform();
    const glm::vec3 pos = t.Position();
    const glm::vec3 x = t.Rotation() * glm::vec3(1, 0, 0);
    const float angle = std::atan2(x.y, x.x);
    if (p.written && glm::vec2(pos) == p.writtenPosition && angle == p.writtenAngle) return;
    p.body->SetTransform(b2Vec2(pos.x, pos.y), angle);
    p.body->SetAwake(true);
}

PhysicsWorld::Impl::Kind PhysicsWorld::Impl::KindOf(Component& c) {
    const TypeId t = c.Type();
    if (t >= kinds.size()) kinds.resize(t + 1, Kind::Unknown);
    Kind& k = kinds[t];
    if (k == Kind::Unknown) {
        k = dynamic_cast<Collider*>(&c)      ? Kind::Collider
            : dynamic_cast<RigidBody*>(&c)   ? Kind::Body
            : dynamic_cast<PlanarBody*>(&c) ? Kind::Body2D
                                             : Kind::None;
    }
    return k;
}

// Walks a moved object's subtree, handing each physics component its world
// pose, composed from the parent's on the way down rather than recomputed
// from the root for every object. Branches that hold no registered collider
// or body (an animated character's limbs) are passed over.
void PhysicsWorld::Impl::Push(SceneObject& root) {
    if (root.SubtreeMarks() == 0 || !visited.insert(&root).second || !root.ActiveInHierarchy()) return;
    const Transform& rt = root.GetTransform();
    std::vector<std::pair<SceneObject*, WorldPose>>& stack = pushStack;
    stack.clear();
    stack.push_back({&root, {rt.Position(), rt.Rotation(), rt.LossyScale()}});
    while (!stack.empty()) {
        auto [o, at] = stack.back();
        stack.pop_back();
        for (const auto& c : o->Components()) {
            switch (KindOf(*c)) {
                case Kind::Collider:
                    if (auto* col = static_cast<Collider*>(c.get()); col->proxy_) PushCollider(*col->proxy_, at);
                    break;
                case Kind::Body: {
                    auto* rb = static_cast<RigidBody*>(c.get());
                    if (!rb->proxy_ || rb->proxy_->primary) break;  // shaped bodies move with their collider
                    BodyProxy& b = *rb->proxy_;
                    const Transform& t = o->GetTransform();
                    if (!rb->IsKinematic() && b.written && t.Position() == b.writtenPosition &&
                        t.Rotation() == b.writtenRotation)
                        break;
                    b.body->setWorldTransform(btTransform(ToBt(at.rotation), ToBt(at.position)));
                    b.body->activate(true);
                    break;
                }
                case Kind::Body2D:
                    if (auto* rb2 = static_cast<PlanarBody*>(c.get()); rb2->proxy_) PushBody2D(*rb2->proxy_);
                    break;
                default:
                    break;
            }
        }
        for (SceneObject* ch : o->Children()) {
            if (ch->SubtreeMarks() == 0 || !ch->ActiveInHierarchy() || !visited.insert(ch).second) continue;
            const Transform& t = ch->GetTransform();
            stack.push_back({ch,
                             {at.position + at.rotation * (at.scale * t.LocalPosition()), at.rotation * t.LocalRotation(),
                              at.scale * t.LocalScale()}});
        }
    }
}

void PhysicsWorld::Impl::ApplyFresh() {
    for (const Handle<Collider>& h : freshColliders) {
        Collider* c = h.Get();
        if (!c || !c->proxy_) continue;
        const ColliderProxy& p = *c->proxy_;
        if (!SameShape(p.builtShape, c->Shape()) || p.builtCenter != c->center || p.builtTrigger != c->IsTrigger())
            physics_detail::RefreshShape(*c->proxy_);
    }
    freshColliders.clear();
    for (const Handle<RigidBody>& h : freshBodies) {
        RigidBody* rb = h.Get();
        if (!rb || !rb->proxy_) continue;
        BodyProxy& b = *rb->proxy_;
        if (rb->isKinematic != b.body->isKinematicObject()) SetKinematic(b, rb->isKinematic);
        else if (!(BuiltFrom(*rb) == b.built)) RebuildBody(b);
    }
    freshBodies.clear();
    for (const Handle<BodyJoint>& h : freshJoints) {
        BodyJoint* j = h.Get();
        if (!j || !j->proxy_) continue;
        ResolveJoint(*j->proxy_);
        RefreshJoint(*j->proxy_);
    }
    freshJoints.clear();
}

void PhysicsWorld::Impl::SyncMoved() {
    // A load moves everything once; keep the set from clearing its many buckets every step after.
    if (visited.bucket_count() > 4096 && visited.bucket_count() > 8 * visited.size()) visited = {};
    else visited.clear();
    Ctx().world.TakeMoved(moved);
    for (const Handle<SceneObject>& h : moved)
        if (SceneObject* o = h.Get()) Push(*o);
}

void PhysicsWorld::Impl::WriteBack() {
    // Parents first, so that a child's world pose is set after its parent moved.
    for (BodyProxy* b : dynamicBodies) {
        int d = 0;
        for (SceneObject* p = b->object->Parent(); p; p = p->Parent()) ++d;
        b->depth = d;
    }
    std::stable_sort(dynamicBodies.begin(), dynamicBodies.end(),
                     [](const BodyProxy* a, const BodyProxy* b) { return a->depth < b->depth; });
    for (BodyProxy* b : dynamicBodies) {
        if (b->written && !b->body->isActive()) continue;
        const btTransform& pose = b->body->getWorldTransform();
        Transform& t = b->object->GetTransform();
        const glm::quat r = ToGlm(pose.getRotation());
        const glm::vec3 center = b->primary ? b->primary->collider->center : glm::vec3(0.0f);
        t.SetRotation(r);
        t.SetPosition(ToGlm(pose.getOrigin()) - r * (center * t.LossyScale()));
        b->writtenPosition = t.Position();
        b->writtenRotation = t.Rotation();
        b->written = true;
    }
    for (Body2DProxy* b : dynamicBodies2D) {
        if (b->written && !b->body->IsAwake()) continue;
        Transform& t = b->object->GetTransform();
        const b2Vec2 p = b->body->GetPosition();
        const float angle = b->body->GetAngle();
        t.SetPosition(glm::vec3(p.x, p.y, t.Position().z));
        t.SetRotation(glm::angleAxis(angle, glm::vec3(0, 0, 1)));
        const glm::vec3 pos = t.Position();
        const glm::vec3 x = t.Rotation() * glm::vec3(1, 0, 0);
        b->writtenPosition = glm::vec2(pos);
        b->writtenAngle = std::atan2(x.y, x.x);
        b->written = true;
    }
}

// Trigger contacts as the poses stand at the end of the step.
// Refreshing the moved bodies' bounds finds their new pairs at once. The broad
// phase's own pass stays once a step: a second one would retire everything
// moved once a step into the fixed tree, and rebalance that tree every step.
void PhysicsWorld::Impl::DetectTriggers() {
    world.updateAabbs();
    dispatcher.triggerPhase = true;
    dispatcher.dispatchAllCollisionPairs(broadphase.getOverlappingPairCache(), world.getDispatchInfo(), &dispatcher);
    dispatcher.triggerPhase = false;
}

void PhysicsWorld::Impl::FindOverlaps(std::vector<std::pair<uint32_t, uint32_t>>& out) {
    out.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const ColliderProxy* a = ProxyOf(m->getBody0());
        const ColliderProxy* b = ProxyOf(m->getBody1());
        if (!a || !b || !(a->collider->IsTrigger() || b->collider->IsTrigger()) || !LayersMeet(*a, *b)) continue;
        bool inside = false;
        for (int k = 0; k < m->getNumContacts() && !inside; ++k) inside = m->getContactPoint(k).getDistance() < 0.0f;
        if (inside) out.emplace_back(std::min(a->id, b->id), std::max(a->id, b->id));
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

namespace {
// Hands one collider to every component on the other's object. The components
// are taken first, so that hooks adding components change nothing now; each
// call checks that both colliders are still switched on.
template <class Hook>
void Notify(Collider& receiver, Collider& other, Hook hook) {
    std::vector<Component*> targets = receiver.Object().GetComponents<Component>();
    for (Component* c : targets) {
        if (!receiver.Registered() || !other.Registered()) return;
        hook(*c, other);
    }
}
}  // namespace

void PhysicsWorld::Impl::DeliverTriggers() {
    std::vector<std::pair<uint32_t, uint32_t>>& now = overlapsNow;
    FindOverlaps(now);
    std::vector<std::pair<uint32_t, uint32_t>> exits, enters;
    std::set_difference(overlaps.begin(), overlaps.end(), now.begin(), now.end(), std::back_inserter(exits));
    std::set_difference(now.begin(), now.end(), overlaps.begin(), overlaps.end(), std::back_inserter(enters));
    overlaps.swap(now);  // the old list's storage serves the next step
    if (exits.empty() && enters.empty()) return;
    // Proxies can go away during the hooks; look the colliders up by handle each time.
    auto handles = [this](const std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
        std::vector<std::pair<Handle<Collider>, Handle<Collider>>> out;
        for (const auto& [a, b] : pairs) out.emplace_back(colliders.at(a)->collider, colliders.at(b)->collider);
        return out;
    };
    const auto exitHandles = handles(exits);
    const auto enterHandles = handles(enters);
    auto run = [](const auto& list, auto hook) {
        for (const auto& [ha, hb] : list) {
            Collider* a = ha.Get();
            Collider* b = hb.Get();
            // An object marked for destruction hears nothing more, even from a later step of this frame.
            if (!a || !b || a->Object().Destroying() || b->Object().Destroying()) continue;
            Notify(*a, *b, hook);
            Notify(*b, *a, hook);
        }
    };
    run(exitHandles, [](Component& c, Collider& other) { c.OnTriggerExit(other); });
    run(enterHandles, [](Component& c, Collider& other) { c.OnTriggerEnter(other); });
}

// ---- PhysicsWorld ------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const PhysicsDef& def) : impl_(std::make_unique<Impl>(this, def)) {}

PhysicsWorld::~PhysicsWorld() {
    Impl& w = *impl_;
    for (auto& j : w.joints) {
        w.UnresolveJoint(*j);
        j->joint->proxy_ = nullptr;
    }
    for (auto& [id, p] : w.colliders) {
        w.RemoveObject(*p);
        p->object->AddMarks(-1);
        p->collider->proxy_ = nullptr;
    }
    for (auto& b : w.bodies) {
        if (b->body->isInWorld()) w.world.removeRigidBody(b->body.get());
        b->object->AddMarks(-1);
        b->rb->proxy_ = nullptr;
    }
    for (auto& b : w.bodies2D) {
        w.world2D.DestroyBody(b->body);
        b->object->AddMarks(-1);
        b->rb->proxy_ = nullptr;
    }
}

void PhysicsWorld::Step(const Clock& clock) {
    Impl& w = *impl_;
    w.accumulator += clock.DeltaTime();
    // A frame of exactly one fixed step must run exactly one, whatever the float rounding of its length.
    const double slack = 1e-6;
    int n = 0;
    while (w.accumulator + slack >= w.def.fixedStep && n < w.def.maxSubsteps) {
        FixedStep();
        w.accumulator -= w.def.fixedStep;
        ++n;
    }
    if (w.accumulator + slack >= w.def.fixedStep) w.accumulator = std::fmod(w.accumulator, w.def.fixedStep);
}

void PhysicsWorld::FixedStep() {
    Impl& w = *impl_;
    w.ApplyFresh();
    w.SyncMoved();
    w.world.stepSimulation(btScalar(w.def.fixedStep), 0);
    w.world2D.Step(float(w.def.fixedStep), 8, 3);
    w.WriteBack();
    w.DetectTriggers();
    for (uint32_t id : w.awake) {
        auto it = w.colliders.find(id);
        if (it == w.colliders.end() || !it->second->awake) continue;
        it->second->awake = false;
        it->second->own->forceActivationState(ISLAND_SLEEPING);
    }
    w.awake.clear();
    ++w.steps;
    w.DeliverTriggers();
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        EngineLog().Error("physics: layer collision " + std::to_string(a) + "/" + std::to_string(b) +
                          " is outside layers 0 to 31");
        return;
    }
    Impl& w = *impl_;
    const uint32_t before = w.layerMask[a];
    if (collide) {
        w.layerMask[a] |= 1u << b;
        w.layerMask[b] |= 1u << a;
    } else {
        w.layerMask[a] &= ~(1u << b);
        w.layerMask[b] &= ~(1u << a);
    }
    if (before == w.layerMask[a]) return;
    // Pairs the broad phase turned away before may meet now: let it look again,
    // in enabling order, so that the new pairs come in the same order every run.
    std::vector<uint32_t> ids;
    for (const auto& entry : w.colliders) ids.push_back(entry.first);
    std::sort(ids.begin(), ids.end());
    for (uint32_t id : ids) {
        ColliderProxy* p = w.colliders.at(id).get();
        btCollisionObject* o = p->Object();
        if (o->getBroadphaseHandle()) w.world.refreshBroadphaseProxy(o);
        w.Wake(*p);
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->layerMask[a] >> b) & 1u;
}

double PhysicsWorld::FixedDeltaTime() const { return impl_->def.fixedStep; }

PhysicsStats PhysicsWorld::Stats() const {
    const Impl& w = *impl_;
    PhysicsStats s;
    s.colliders = w.colliders.size();
    s.bodies = w.bodies.size();
    for (const auto& j : w.joints) s.joints += j->constraint ? 1 : 0;
    s.bodies2D = w.bodies2D.size();
    s.overlaps = w.overlaps.size();
    s.fixedSteps = w.steps;
    return s;
}

void PhysicsWorld::Add(Collider& c) {
    if (c.proxy_) return;
    Impl& w = *impl_;
    auto owned = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *owned;
    p.world = this;
    p.collider = &c;
    p.object = &c.Object();
    p.id = w.nextId++;
    p.object->AddMarks(1);
    p.scale = p.object->GetTransform().LossyScale();
    w.BuildShape(p);
    c.proxy_ = &p;
    w.colliders.emplace(p.id, std::move(owned));
    w.freshColliders.emplace_back(&c);
    RigidBody* rb = p.object->GetComponent<RigidBody>();
    if (rb && rb->proxy_ && !rb->proxy_->primary) {
        w.AttachPrimary(*rb->proxy_, &p);
        return;
    }
    p.own = std::make_unique<btCollisionObject>();
    w.AddObject(p);
}

void PhysicsWorld::Remove(Collider& c) {
    if (!c.proxy_) return;
    Impl& w = *impl_;
    ColliderProxy* p = c.proxy_;
    const uint32_t id = p->id;
    w.DropPairs(id);
    p->object->AddMarks(-1);
    c.proxy_ = nullptr;
    if (BodyProxy* b = p->body) {
        // The next registered collider of the object takes over the body's shape.
        ColliderProxy* next = nullptr;
        for (Collider* other : p->object->GetComponents<Collider>())
            if (other != &c && other->proxy_ && !other->proxy_->body) { next = other->proxy_; break; }
        p->body = nullptr;
        w.AttachPrimary(*b, next);
    } else {
        w.RemoveObject(*p);
    }
    w.colliders.erase(id);
}

void PhysicsWorld::Add(RigidBody& rb) {
    if (rb.proxy_) return;
    Impl& w = *impl_;
    auto owned = std::make_unique<BodyProxy>();
    BodyProxy& b = *owned;
    b.world = this;
    b.rb = &rb;
    b.object = &rb.Object();
    b.object->AddMarks(1);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &w.emptyShape);
    b.body = std::make_unique<btRigidBody>(info);
    rb.proxy_ = &b;
    w.bodies.push_back(std::move(owned));
    w.freshBodies.emplace_back(&rb);
    ColliderProxy* first = nullptr;
    for (Collider* c : b.object->GetComponents<Collider>())
        if (c->proxy_ && !c->proxy_->body) { first = c->proxy_; break; }
    w.AttachPrimary(b, first);
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    w.RefreshJointsForNewBody();
}

void PhysicsWorld::Remove(RigidBody& rb) {
    if (!rb.proxy_) return;
    Impl& w = *impl_;
    BodyProxy* b = rb.proxy_;
    for (JointProxy* j : std::vector<JointProxy*>(b->joints)) w.UnresolveJoint(*j);
    if (b->body->isInWorld()) {
        w.WakeTouching(*b->body);
        w.world.removeRigidBody(b->body.get());
    }
    std::erase(w.dynamicBodies, b);
    b->object->AddMarks(-1);
    rb.proxy_ = nullptr;
    if (ColliderProxy* p = b->primary) {
        // The collider stays and follows the transform on its own again.
        p->body = nullptr;
        p->own = std::make_unique<btCollisionObject>();
        w.AddObject(*p);
    }
    std::erase_if(w.bodies, [b](const auto& o) { return o.get() == b; });
}

void PhysicsWorld::Add(BodyJoint& j) {
    if (j.proxy_) return;
    Impl& w = *impl_;
    auto owned = std::make_unique<JointProxy>();
    owned->world = this;
    owned->joint = &j;
    owned->seq = w.nextJointSeq++;
    j.proxy_ = owned.get();
    w.joints.push_back(std::move(owned));
    w.freshJoints.emplace_back(&j);
    w.ResolveJoint(*j.proxy_);
    w.RefreshJoint(*j.proxy_);
    w.TrackJoint(*j.proxy_);
}

void PhysicsWorld::Remove(BodyJoint& j) {
    if (!j.proxy_) return;
    Impl& w = *impl_;
    JointProxy* p = j.proxy_;
    w.UnresolveJoint(*p);
    w.pendingJoints.erase(p->seq);
    j.proxy_ = nullptr;
    std::erase_if(w.joints, [p](const auto& o) { return o.get() == p; });
}

void PhysicsWorld::Add(PlanarBody& rb) {
    if (rb.proxy_) return;
    Impl& w = *impl_;
    auto owned = std::make_unique<Body2DProxy>();
    Body2DProxy& b = *owned;
    b.world = this;
    b.rb = &rb;
    b.object = &rb.Object();
    b.object->AddMarks(1);
    const Transform& t = b.object->GetTransform();
    const glm::vec3 x = t.Rotation() * glm::vec3(1, 0, 0);
    b2BodyDef def;
    def.position = b2Vec2(t.Position().x, t.Position().y);
    def.angle = std::atan2(x.y, x.x);
    b.body = w.world2D.CreateBody(&def);
    rb.proxy_ = &b;
    w.bodies2D.push_back(std::move(owned));
    physics_detail::RefreshBody2D(b);
}

void PhysicsWorld::Remove(PlanarBody& rb) {
    if (!rb.proxy_) return;
    Impl& w = *impl_;
    Body2DProxy* b = rb.proxy_;
    w.world2D.DestroyBody(b->body);
    b->object->AddMarks(-1);
    rb.proxy_ = nullptr;
    std::erase(w.dynamicBodies2D, b);
    std::erase_if(w.bodies2D, [b](const auto& o) { return o.get() == b; });
}

// ---- entry points for the components -----------------------------------------------

namespace physics_detail {

PhysicsWorld::Impl& ImplOf(PhysicsWorld& w);

void SetKinematic(BodyProxy& p, bool kinematic) { ImplOf(*p.world).SetKinematic(p, kinematic); }

void RefreshBody(BodyProxy& p) {
    const btVector3 v = p.body->getLinearVelocity(), w = p.body->getAngularVelocity();
    ImplOf(*p.world).RebuildBody(p);
    p.body->setLinearVelocity(v);
    p.body->setAngularVelocity(w);
}

void RefreshShape(ColliderProxy& p) {
    PhysicsWorld::Impl& w = ImplOf(*p.world);
    p.scale = p.object->GetTransform().LossyScale();
    w.BuildShape(p);
    if (p.body) {
        RefreshBody(*p.body);
        for (JointProxy* j : p.body->joints) w.RefreshJoint(*j);
    } else {
        w.RemoveObject(p);
        w.AddObject(p);
    }
}

void SetGroup(BodyProxy& p) {
    // The broad phase decides pairs once; let it decide again.
    RefreshBody(p);
}

void RefreshBody2D(Body2DProxy& p) {
    PhysicsWorld::Impl& w = ImplOf(*p.world);
    const PlanarBody& rb = *p.rb;
    p.body->SetType(rb.IsKinematic() ? b2_kinematicBody : b2_dynamicBody);
    p.body->SetGravityScale(rb.gravityScale);
    p.body->SetLinearDamping(std::max(0.0f, rb.drag));
    p.body->SetAngularDamping(std::max(0.0f, rb.angularDrag));
    if (!rb.IsKinematic()) {
        b2MassData mass;
        mass.mass = std::max(1e-4f, rb.mass);
        mass.center = b2Vec2(0, 0);
        mass.I = 0.1f * mass.mass;
        p.body->SetMassData(&mass);
    }
    p.body->SetAwake(true);
    p.written = false;
    auto it = std::find(w.dynamicBodies2D.begin(), w.dynamicBodies2D.end(), &p);
    if (!rb.IsKinematic() && it == w.dynamicBodies2D.end()) w.dynamicBodies2D.push_back(&p);
    if (rb.IsKinematic() && it != w.dynamicBodies2D.end()) w.dynamicBodies2D.erase(it);
}

PhysicsWorld::Impl& ImplOf(PhysicsWorld& w) { return w.ImplRef(); }

}  // namespace physics_detail

PhysicsWorld* EnginePhysics() { return Ctx().SystemAs<PhysicsWorld>(SystemSlot::Physics); }

PhysicsWorld& InstallPhysics(Context& ctx, const PhysicsDef& def) {
    auto owned = std::make_unique<PhysicsWorld>(def);
    PhysicsWorld& w = *owned;
    ctx.Install(SystemSlot::Physics, std::move(owned));
    // Whatever is live already joins now, colliders first so that bodies find their shapes.
    auto join = [&](auto* list) {
        for (auto* c : *list)
            if (c->ActiveAndEnabled()) w.Add(*c);
    };
    auto boxes = ctx.world.FindAll<BoxCollider>();
    auto spheres = ctx.world.FindAll<SphereCollider>();
    auto capsules = ctx.world.FindAll<CapsuleCollider>();
    auto rbs = ctx.world.FindAll<RigidBody>();
    auto rbs2 = ctx.world.FindAll<PlanarBody>();
    auto joints = ctx.world.FindAll<BodyJoint>();
    join(&boxes);
    join(&spheres);
    join(&capsules);
    join(&rbs);
    join(&rbs2);
    join(&joints);
    return w;
}

}  // namespace bb
