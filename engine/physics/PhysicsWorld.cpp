/*
 * Steps the 3D and 2D worlds at a fixed rate and keeps the records that tie components to them.
 * Step turns frame time into whole FixedStep calls. Components come and go through Add and Remove,
 * and each holds an id that Find turns back into its record. InstallPhysics places the world in a
 * context and then registers the components that are already live there.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/Access.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace bb {

using physics_detail::Access;
using physics_detail::ToBt;

PhysicsWorld::Impl::Impl(const PhysicsDef& d) : def(d), world2D(d.gravity2D) {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(ToBt(def.gravity));
    // Bullet then updates the bounds of active objects only, so an inactive object that is moved
    // needs its bounds updated explicitly.
    world.setForceUpdateAllAabbs(false);
    world.UseOwnIslandManager();
}

// Components outliving the world read as unregistered.
PhysicsWorld::Impl::~Impl() {
    // Joints go first because their constraints refer to bodies. Clearing each id makes a later
    // OnDisable or destructor of the component return early instead of calling into a world that
    // is gone.
    joints.ForEach([this](JointProxy& j) {
        UnresolveJoint(j);
        Access::Id(*j.joint) = {};
    });
    colliders.ForEach([this](ColliderProxy& p) {
        RemoveObject(p);
        p.object->AddMarks(-1);
        Access::Id(*p.collider) = {};
    });
    bodies.ForEach([this](BodyProxy& b) {
        if (b.body && b.body->isInWorld()) world.removeRigidBody(b.body.get());
        HoldMarks(b, false);
        b.object->AddMarks(-1);
        Access::Id(*b.rb) = {};
    });
}

PhysicsWorld::PhysicsWorld(const PhysicsDef& def) : impl_(std::make_unique<Impl>(def)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(const Clock& clock) {
    Impl& w = *impl_;
    // Time short of a full step is carried over: with steps of 1/60 s, a 0.025 s frame runs one
    // step and keeps about 0.0083 s.
    w.accumulator += clock.DeltaTime();
    // A frame of exactly one fixed step must run exactly one, whatever the float rounding of its length.
    const double slack = 1e-6;
    int n = 0;
    // The slack can leave the accumulator a hair below zero; the next frame makes up for it.
    while (w.accumulator + slack >= w.def.fixedStep && n < w.def.maxSubsteps) {
        FixedStep();
        w.accumulator -= w.def.fixedStep;
        ++n;
    }
    // Reached with a full step left only when the cap stopped the loop. With the defaults, a 0.11
    // s frame runs four steps, leaving about 0.043 s; fmod drops two whole steps and keeps 0.01 s.
    if (w.accumulator + slack >= w.def.fixedStep) w.accumulator = std::fmod(w.accumulator, w.def.fixedStep);
}

// The order matters: moved transforms go in before the simulation, poses come out after it, and
// triggers are detected from the result. Delivery is last, so whatever the receivers change is met
// by the next step and not by a half-finished one.
void PhysicsWorld::FixedStep() {
    Impl& w = *impl_;
    w.SettlePending();
    w.ApplyFresh();
    w.SyncMoved();
    // Zero substeps makes Bullet advance by exactly the given time in one go, without its own
    // accumulator, since Step already keeps one.
    w.world.stepSimulation(btScalar(w.def.fixedStep), 0);
    w.world2D.Step(float(w.def.fixedStep));
    w.WriteBack();
    w.DetectTriggers();
    w.SleepWoken();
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
    // SetLayers returning false ends the call here, sparing a refresh of every collider.
    if (!w.filter.SetLayers(a, b, collide)) return;
    // Pairs the broad phase turned away before may meet now: let it look again,
    // in enabling order, so that the new pairs come in the same order every run.
    std::vector<uint32_t> orders;
    for (const auto& entry : w.byOrder) orders.push_back(entry.first);
    // Sorting makes the result independent of the order in which byOrder is walked.
    std::sort(orders.begin(), orders.end());
    for (uint32_t order : orders) {
        Impl::ColliderProxy* p = w.byOrder.at(order);
        btCollisionObject* o = p->Object();
        // An object without a broad phase handle is not in the broad phase, so there is nothing to
        // refresh.
        if (o && o->getBroadphaseHandle()) w.world.refreshBroadphaseProxy(o);
        w.Wake(*p);
    }
}

// Layers outside 0 to 31 simply read as not colliding; unlike the setter, this logs nothing.
bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return impl_->filter.LayersCollide(a, b);
}

double PhysicsWorld::FixedDeltaTime() const { return impl_->def.fixedStep; }

PhysicsStats PhysicsWorld::Stats() const {
    const Impl& w = *impl_;
    PhysicsStats s;
    s.colliders = w.colliders.Size();
    s.bodies = w.bodies.Size();
    // Counts joints whose constraint exists, so the figure can be lower than the number
    // registered.
    w.joints.ForEach([&s](const Impl::JointProxy& j) { s.joints += j.constraint ? 1 : 0; });
    s.bodies2D = w.world2D.Size();
    s.shapes = w.shapes.Live();
    s.overlaps = w.overlaps.size();
    s.fixedSteps = w.steps;
    return s;
}

void PhysicsWorld::Add(Collider& c) { impl_->AddCollider(c); }
void PhysicsWorld::Remove(Collider& c) { impl_->RemoveCollider(c); }
void PhysicsWorld::Add(RigidBody& b) { impl_->AddBody(b); }
void PhysicsWorld::Remove(RigidBody& b) { impl_->RemoveBody(b); }
void PhysicsWorld::Add(BodyJoint& j) { impl_->AddJoint(j); }
void PhysicsWorld::Remove(BodyJoint& j) { impl_->RemoveJoint(j); }
void PhysicsWorld::Add(PlanarBody& b) { impl_->world2D.Add(b); }
void PhysicsWorld::Remove(PlanarBody& b) { impl_->world2D.Remove(b); }

// ---- the records of components -----------------------------------------------------

PhysicsWorld::Impl::ColliderProxy* PhysicsWorld::Impl::Find(const Collider& c) const {
    ColliderProxy* p = colliders.Find(Access::Id(c));
    // An id that resolves is not enough: the record must also point back at this very component.
    // The body and joint lookups apply the same test.
    return p && p->collider == &c ? p : nullptr;
}

PhysicsWorld::Impl::BodyProxy* PhysicsWorld::Impl::Find(const RigidBody& rb) const {
    BodyProxy* p = bodies.Find(Access::Id(rb));
    return p && p->rb == &rb ? p : nullptr;
}

PhysicsWorld::Impl::JointProxy* PhysicsWorld::Impl::Find(const BodyJoint& j) const {
    JointProxy* p = joints.Find(Access::Id(j));
    return p && p->joint == &j ? p : nullptr;
}

namespace physics_detail {

PhysicsWorld::Impl* CurrentImpl() {
    PhysicsWorld* w = EnginePhysics();
    return w ? &Access::Of(*w) : nullptr;
}

ColliderProxy* Find(const Collider& c) {
    // An unregistered component is answered without looking up the current world.
    if (Access::Id(c).None()) return nullptr;
    PhysicsWorld::Impl* w = CurrentImpl();
    return w ? w->Find(c) : nullptr;
}

BodyProxy* Find(const RigidBody& rb) {
    if (Access::Id(rb).None()) return nullptr;
    PhysicsWorld::Impl* w = CurrentImpl();
    return w ? w->Find(rb) : nullptr;
}

JointProxy* Find(const BodyJoint& j) {
    if (Access::Id(j).None()) return nullptr;
    PhysicsWorld::Impl* w = CurrentImpl();
    return w ? w->Find(j) : nullptr;
}

Body2DProxy* Find(const PlanarBody& rb) {
    if (Access::Id(rb).None()) return nullptr;
    PhysicsWorld::Impl* w = CurrentImpl();
    return w ? w->world2D.Find(rb) : nullptr;
}

}  // namespace physics_detail

PhysicsWorld* EnginePhysics() { return Ctx().SystemAs<PhysicsWorld>(SystemSlot::Physics); }

PhysicsWorld& InstallPhysics(Context& ctx, const PhysicsDef& def) {
    auto owned = std::make_unique<PhysicsWorld>(def);
    // Moving the unique_ptr does not move the world, so this reference stays valid after Install
    // takes ownership.
    PhysicsWorld& w = *owned;
    ctx.Install(SystemSlot::Physics, std::move(owned));
    // Whatever is live already joins now, colliders first so that bodies find their shapes.
    auto join = [&](auto* list) {
        // Disabled or inactive components are passed over here; their enabling hook registers them
        // later.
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
    // Joints come last, once the bodies they connect have been registered.
    join(&joints);
    return w;
}

}  // namespace bb
