// Moving transforms into the worlds before a step and physics-driven poses
// back out after it.
#include <algorithm>

#include "engine/core/Context.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/detail/Access.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace bb {

using physics_detail::ToBt;
using physics_detail::ToGlm;
using Impl = PhysicsWorld::Impl;

void Impl::PushCollider(ColliderProxy& p, const WorldPose& at) {
    if (p.pushedStep == steps) return;
    // A dormant body is out of the world; it takes its pose and scale when it joins.
    if (p.body && p.body->dormant) return;
    if (!p.own && !p.body) return;  // pending: its body takes the pose when it registers
    p.pushedStep = steps;
    if (at.scale != p.scale) {
        p.scale = at.scale;
        BuildShape(p);
        if (p.body && p.body->light) {
            // The same swap for the object standing for a light body.
            btCollisionObject& o = *p.own;
            WakeTouching(o);
            o.setCollisionShape(p.shape.get());
            o.setWorldTransform(ColliderPose(*p.collider, *p.object));
            Wake(p);
            world.updateSingleAabb(&o);
        } else if (p.body && p.body->rb->IsKinematic() && p.body->body->isInWorld()) {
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
    const auto pose = [&] {
        return btTransform(ToBt(at.rotation), ToBt(at.position + at.rotation * (p.collider->center * at.scale)));
    };
    if (p.own) {
        p.own->setWorldTransform(pose());
        world.updateSingleAabb(p.own.get());
        Wake(p);
        return;
    }
    BodyProxy& b = *p.body;
    if (!b.rb->IsKinematic()) {
        // Our own write-back is not a move; anything else teleports the body.
        if (b.written && poses.Position(*p.object) == b.writtenPosition &&
            poses.Rotation(*p.object) == b.writtenRotation)
            return;
        b.body->setWorldTransform(pose());
        b.body->setInterpolationWorldTransform(pose());
    } else {
        b.body->setWorldTransform(pose());
    }
    b.body->activate(true);
    world.updateSingleAabb(b.body.get());
}

Impl::Kind Impl::LearnKind(Component& c) {
    const TypeId t = c.Type();
    if (t >= kinds.size()) kinds.resize(t + 1, Kind::Unknown);
    Kind& k = kinds[t];
    if (k == Kind::Unknown) {
        k = dynamic_cast<Collider*>(&c)     ? Kind::Collider
            : dynamic_cast<RigidBody*>(&c)  ? Kind::Body
            : dynamic_cast<PlanarBody*>(&c) ? Kind::Body2D
                                            : Kind::None;
    }
    return k;
}

// Walks a moved object's subtree, handing each physics component its world
// pose, composed from the parent's on the way down rather than recomputed
// from the root for every object. Branches that hold no registered collider
// or body (an animated character's limbs) are passed over.
void Impl::Push(SceneObject& root) {
    if (root.SubtreeMarks() == 0 || !visited.Insert(&root) || !root.ActiveInHierarchy()) return;
    std::vector<std::pair<SceneObject*, WorldPose>>& stack = pushStack;
    stack.clear();
    stack.push_back({&root, {poses.Position(root), poses.Rotation(root), poses.LossyScale(root)}});
    while (!stack.empty()) {
        auto [o, at] = stack.back();
        stack.pop_back();
        const RigidBody* shaped = nullptr;  // the body a collider pushed here gives its shape to
        for (const auto& c : o->Components()) {
            switch (KindOf(*c)) {
                case Kind::Collider:
                    if (ColliderProxy* p = Find(*static_cast<Collider*>(c.get()))) {
                        PushCollider(*p, at);
                        if (p->body) shaped = p->body->rb;
                    }
                    break;
                case Kind::Body: {
                    auto* rb = static_cast<RigidBody*>(c.get());
                    if (rb == shaped) break;  // it moved with that collider: no need to look up its record
                    BodyProxy* bp = Find(*rb);
                    // Shaped bodies move with their collider; a dormant one never joined has nothing to move.
                    if (!bp || bp->primary || !bp->body) break;
                    BodyProxy& b = *bp;
                    if (!rb->IsKinematic() && b.written && poses.Position(*o) == b.writtenPosition &&
                        poses.Rotation(*o) == b.writtenRotation)
                        break;
                    b.body->setWorldTransform(btTransform(ToBt(at.rotation), ToBt(at.position)));
                    b.body->activate(true);
                    break;
                }
                case Kind::Body2D:
                    if (Body2DProxy* p = world2D.Find(*static_cast<PlanarBody*>(c.get()))) world2D.Push(*p);
                    break;
                default:
                    break;
            }
        }
        for (SceneObject* ch : o->Children()) {
            if (ch->SubtreeMarks() == 0 || !ch->ActiveInHierarchy() || !visited.Insert(ch)) continue;
            const Transform& t = ch->GetTransform();
            stack.push_back({ch,
                             {at.position + at.rotation * (at.scale * t.LocalPosition()),
                              at.rotation * t.LocalRotation(), at.scale * t.LocalScale()}});
        }
    }
}

void Impl::ApplyFresh() {
    for (const Handle<Collider>& h : freshColliders) {
        Collider* c = h.Get();
        ColliderProxy* p = c ? Find(*c) : nullptr;
        if (p && ShapeEdited(*p)) RefreshShape(*p);
    }
    freshColliders.clear();
    for (const Handle<RigidBody>& h : freshBodies) {
        RigidBody* rb = h.Get();
        BodyProxy* b = rb ? Find(*rb) : nullptr;
        if (!b) continue;
        if (rb->isKinematic != b->built.kinematic)
            SetKinematic(*b, rb->isKinematic);
        else if (!(BuiltFrom(*rb) == b->built))
            RebuildBody(*b);
    }
    freshBodies.clear();
    for (const Handle<BodyJoint>& h : freshJoints) {
        BodyJoint* j = h.Get();
        JointProxy* p = j ? Find(*j) : nullptr;
        if (!p) continue;
        ResolveJoint(*p);
        RefreshJoint(*p);
    }
    freshJoints.clear();
}

void Impl::SyncMoved() {
    visited.Clear();
    poses.Clear();  // no transform changes while the pushes run
    Ctx().world.TakeMoved(moved);
    for (const Handle<SceneObject>& h : moved)
        if (SceneObject* o = h.Get()) Push(*o);
}

void Impl::WriteBack() {
    // Parents first, so that a child's world pose is set after its parent moved.
    for (BodyProxy* b : dynamicBodies) {
        int d = 0;
        for (SceneObject* p = b->object->Parent(); p; p = p->Parent()) ++d;
        b->depth = d;
    }
    std::stable_sort(dynamicBodies.begin(), dynamicBodies.end(),
                     [](const BodyProxy* a, const BodyProxy* b) { return a->depth < b->depth; });
    // Each parent's pose is worked out once for all its children; nothing else moves meanwhile.
    poses.Clear();
    for (BodyProxy* b : dynamicBodies) {
        if (b->written && !b->body->isActive()) continue;
        const btTransform& pose = b->body->getWorldTransform();
        SceneObject& o = *b->object;
        const glm::quat r = ToGlm(pose.getRotation());
        const glm::vec3 center = b->primary ? b->primary->collider->center : glm::vec3(0.0f);
        poses.SetRotation(o, r);
        poses.SetPosition(o, ToGlm(pose.getOrigin()) - r * (center * poses.LossyScale(o)));
        b->writtenPosition = poses.Position(o);
        b->writtenRotation = poses.Rotation(o);
        b->written = true;
    }
    world2D.WriteBack();
}

}  // namespace bb
