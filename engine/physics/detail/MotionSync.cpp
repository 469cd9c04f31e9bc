// Moving transforms into the worlds before a step and physics-driven poses
// back out after it.
#include <algorithm>

#include "engine/core/math/Prefetch.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/physics/detail/Access.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace bb {

using physics_detail::Access;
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
    const WorldPose at{poses.Position(root), poses.Rotation(root), poses.LossyScale(root)};
    // Most moved objects hold every mark of their branch themselves (a chasing character): no walk below.
    if (PushOwn(root, at)) return;
    std::vector<std::pair<SceneObject*, WorldPose>>& stack = pushStack;
    stack.clear();
    PushChildren(root, at);
    while (!stack.empty()) {
        const auto [o, pose] = stack.back();
        stack.pop_back();
        if (!PushOwn(*o, pose)) PushChildren(*o, pose);
    }
}

void Impl::PushChildren(const SceneObject& o, const WorldPose& at) {
    for (SceneObject* ch : o.Children()) {
        if (ch->SubtreeMarks() == 0 || !ch->ActiveInHierarchy() || !visited.Insert(ch)) continue;
        const Transform& t = ch->GetTransform();
        pushStack.push_back({ch,
                             {at.position + at.rotation * (at.scale * t.LocalPosition()),
                              at.rotation * t.LocalRotation(), at.scale * t.LocalScale()}});
    }
}

// Hands each physics component of o its world pose; whether they hold every
// mark of o's branch, so that no child needs a look.
bool Impl::PushOwn(SceneObject& o, const WorldPose& at) {
    const BodyProxy* shaped = nullptr;  // the body a collider pushed here gives its shape to
    int own = 0;                        // the marks this object's own records put on it
    for (const auto& c : o.Components()) {
        switch (KindOf(*c)) {
            case Kind::Collider:
                if (ColliderProxy* p = Find(*static_cast<Collider*>(c.get()))) {
                    ++own;
                    PushCollider(*p, at);
                    if (p->body) shaped = p->body;
                }
                break;
            case Kind::Body: {
                auto* rb = static_cast<RigidBody*>(c.get());
                if (shaped && rb == shaped->rb) {
                    // It moved with that collider: no need to look up its record.
                    own += 1 - shaped->heldMarks;
                    break;
                }
                BodyProxy* bp = Find(*rb);
                if (bp) own += 1 - bp->heldMarks;
                // Shaped bodies move with their collider; a dormant one never joined has nothing to move.
                if (!bp || bp->primary || !bp->body) break;
                BodyProxy& b = *bp;
                if (!rb->IsKinematic() && b.written && poses.Position(o) == b.writtenPosition &&
                    poses.Rotation(o) == b.writtenRotation)
                    break;
                b.body->setWorldTransform(btTransform(ToBt(at.rotation), ToBt(at.position)));
                b.body->activate(true);
                break;
            }
            case Kind::Body2D:
                if (Body2DProxy* p = world2D.Find(*static_cast<PlanarBody*>(c.get()))) {
                    ++own;
                    world2D.Push(*p);
                }
                break;
            default:
                break;
        }
    }
    // Every mark of the branch is the object's own: no child holds a record (a character's sounds and body).
    return o.SubtreeMarks() == own;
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

// What a push of o will read next, one stage of the chain at a time: each
// stage's addresses come from what the stage before brought in.
void Impl::PrefetchPush(const SceneObject& o, int stage) {
    switch (stage) {
        case 0:
            PrefetchBytes(&o, sizeof(SceneObject));
            break;
        case 1:
            PrefetchBytes(o.Components().data(), o.Components().size() * sizeof(void*));
            break;
        case 2:
            for (const auto& c : o.Components()) __builtin_prefetch(c.get());
            break;
        case 3:
            for (const auto& c : o.Components())
                if (KindOf(*c) == Kind::Collider)
                    if (const ColliderProxy* p = colliders.Address(Access::Id(*static_cast<Collider*>(c.get()))))
                        PrefetchBytes(p, sizeof(ColliderProxy));
            break;
        default:
            for (const auto& c : o.Components())
                if (KindOf(*c) == Kind::Collider)
                    if (const ColliderProxy* p = Find(*static_cast<Collider*>(c.get())))
                        if (const btCollisionObject* b = p->Object()) PrefetchBytes(b, sizeof(btCollisionObject));
            break;
    }
}

// The written bodies whose objects nothing moved since the write-back, nor
// any of their ancestors, and whose branches hold no record but theirs and
// those of other such bodies: a push would find each pose as it was written
// and each shape at its scale, and change nothing. Deepest first, so that a
// parent is judged after its children.
void Impl::FindUntouched() {
    untouched.Clear();
    for (size_t i = writtenBodies.size(); i-- > 0;) {
        const BodyProxy* b = bodies.Find(writtenBodies[i]);
        if (!b || !b->body || !b->written || !b->primary || b->rb->IsKinematic()) continue;
        if (b->primary->scale != b->writtenScale) continue;
        const SceneObject& o = *b->object;
        bool still = true;
        for (const SceneObject* a = &o; a && still; a = a->Parent()) still = !a->MovedFlag();
        if (!still) continue;
        // Its own marks are the body's and its shaping collider's, and no more.
        if (OnlyUntouchedBelow(o, 2)) untouched.Insert(&o);
    }
    writtenBodies.clear();
}

// Whether o's branch holds no record but its own `own` marks and those of
// untouched bodies (through joints that bear none, a rig's spine and neck).
bool Impl::OnlyUntouchedBelow(const SceneObject& o, int own) const {
    int below = 0;
    for (const SceneObject* c : o.Children()) {
        const int marks = c->SubtreeMarks();
        if (marks == 0) continue;
        below += marks;
        if (!untouched.Contains(c) && !OnlyUntouchedBelow(*c, 0)) return false;
    }
    return o.SubtreeMarks() - below == own;
}

void Impl::SyncMoved() {
    visited.Clear();
    poses.Clear();    // no transform changes while the pushes run
    FindUntouched();  // before the moves are taken: their flags tell what moved since the write-back
    // The write-back's own moves came first, and the rest after, each object where it first moved.
    std::vector<SceneObject*>& objects = movedObjects;
    objects.clear();
    for (const Handle<SceneObject>& h : writtenMoves)
        if (SceneObject* o = h.Get(); o && !untouched.Contains(o)) objects.push_back(o);
    writtenMoves.clear();
    Ctx().world.TakeMoved(moved);
    // Nothing is destroyed while the pushes run: the objects can be taken at once.
    for (const Handle<SceneObject>& h : moved)
        if (SceneObject* o = h.Get()) objects.push_back(o);
    // The moved objects lie all over memory, and so do their components and
    // records: while one is pushed, what the next few will read is fetched, a
    // link of the chain for each (a chasing crowd is a few hundred objects a step).
    constexpr int kStages = 5;
    const size_t n = objects.size();
    for (size_t i = 0; i < n; ++i) {
        for (int s = 0; s < kStages; ++s)
            if (i + kStages - s < n) PrefetchPush(*objects[i + kStages - s], s);
        Push(*objects[i]);
    }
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
        b->writtenScale = poses.LossyScale(o);
        b->written = true;
        writtenBodies.push_back(Access::Id(*b->rb));
    }
    world2D.WriteBack();
    // Only the write-backs moved anything since the pushes.
    Ctx().world.TakeMoved(writtenMoves);
}

}  // namespace bb
