#include "engine/physics/detail/TriggerDispatcher.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/detail/PairFilter.h"
#include "engine/physics/detail/PhysicsProxy.h"

namespace bb::physics_detail {

namespace {

// A sphere or a capsule: the points within a radius of a segment about its
// centre (of no length for a sphere).
struct Round {
    const btTransform* pose = nullptr;
    double radius = 0, half = 0;
    int axis = 1;
};

bool RoundOf(const btCollisionObject& o, Round& out) {
    const btCollisionShape* s = o.getCollisionShape();
    out.pose = &o.getWorldTransform();
    switch (s->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            out.radius = static_cast<const btSphereShape*>(s)->getRadius();
            out.half = 0;
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* c = static_cast<const btCapsuleShape*>(s);
            out.radius = c->getRadius();
            out.half = c->getHalfHeight();
            out.axis = c->getUpAxis();
            return true;
        }
        default:
            return false;
    }
}

struct D3 {
    double x, y, z;
};
D3 Wide(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
D3 Sub(D3 p, D3 q) { return {p.x - q.x, p.y - q.y, p.z - q.z}; }
double Dot(D3 p, D3 q) { return p.x * q.x + p.y * q.y + p.z * q.z; }
D3 At(D3 p, D3 d, double s) { return {p.x + d.x * s, p.y + d.y * s, p.z + d.z * s}; }

// The shortest distance between segments p0-p1 and q0-q1.
double SegmentDistance(D3 p0, D3 p1, D3 q0, D3 q1) {
    const D3 d1 = Sub(p1, p0), d2 = Sub(q1, q0), r = Sub(p0, q0);
    const double a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    double s = 0, t = 0;
    if (a <= 0 && e <= 0) {
        // two points
    } else if (a <= 0) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = Dot(d1, r);
        if (e <= 0) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = Dot(d1, d2), denom = a * e - b * b;
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    const D3 gap = Sub(At(p0, d1, s), At(q0, d2, t));
    return std::sqrt(Dot(gap, gap));
}

enum class Contact { Inside, Apart, Unsure };

// Whether two round shapes are inside each other, decided only where the
// narrow phase's float arithmetic could not say otherwise.
Contact SureContact(const btCollisionObject& o0, const btCollisionObject& o1) {
    Round r0, r1;
    if (!RoundOf(o0, r0) || !RoundOf(o1, r1)) return Contact::Unsure;
    const D3 c0 = Wide(r0.pose->getOrigin()), c1 = Wide(r1.pose->getOrigin());
    const double reach = r0.radius + r1.radius;
    // Float positions far from the origin lose digits: the band of doubt grows with them.
    double far = reach;
    for (double v : {c0.x, c0.y, c0.z}) far = std::max(far, std::fabs(v) + r0.half);
    for (double v : {c1.x, c1.y, c1.z}) far = std::max(far, std::fabs(v) + r1.half);
    const double doubt = 1e-3 + 1e-4 * far;
    // The segments' distance lies between the centres' and that less both half lengths.
    const D3 between = Sub(c0, c1);
    const double centres = std::sqrt(Dot(between, between));
    if (centres < reach - doubt) return Contact::Inside;
    if (centres - r0.half - r1.half > reach + doubt) return Contact::Apart;
    const D3 h0 = Wide(r0.pose->getBasis().getColumn(r0.axis) * btScalar(r0.half));
    const D3 h1 = Wide(r1.pose->getBasis().getColumn(r1.axis) * btScalar(r1.half));
    const double gap = SegmentDistance(Sub(c0, h0), At(c0, h0, 1), Sub(c1, h1), At(c1, h1, 1)) - reach;
    if (gap < -doubt) return Contact::Inside;
    if (gap > doubt) return Contact::Apart;
    return Contact::Unsure;
}

}  // namespace

TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* c, const PairFilter& filter)
    : btCollisionDispatcher(c), filter_(filter) {
    setNearCallback(&TriggerDispatcher::Near);
}

void TriggerDispatcher::Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    auto& self = static_cast<TriggerDispatcher&>(d);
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
            btManifoldArray& manifolds = self.manifolds_;
            manifolds.resize(0);
            pair.m_algorithm->getAllContactManifolds(manifolds);
            // A pair that already has its manifold, whose answer plainly stays, keeps it as it is.
            // Only with no physics-driven body in it: one touching a trigger is woken by what its manifold holds.
            if (manifolds.size() > 0 && o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) {
                const Contact sure = SureContact(*o0, *o1);
                if (sure != Contact::Unsure) {
                    bool inside = false;
                    for (int i = 0; i < manifolds.size() && !inside; ++i)
                        for (int k = 0; k < manifolds[i]->getNumContacts() && !inside; ++k)
                            inside = manifolds[i]->getContactPoint(k).getDistance() < 0.0f;
                    if (inside == (sure == Contact::Inside)) return;
                }
            }
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

bool TriggerDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    const ColliderProxy* pa = ProxyOf(a);
    const ColliderProxy* pb = ProxyOf(b);
    return pa && pb && filter_.LayersMeet(*pa, *pb);
}

}  // namespace bb::physics_detail
