#include "engine/physics/detail/TriggerDispatcher.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/detail/PairFilter.h"
#include "engine/physics/detail/PhysicsProxy.h"

namespace bb::physics_detail {

namespace {

// A sphere or a capsule as the points within a radius of a segment, in doubles.
struct Round {
    btVector3 a, b;  // float positions, widened on use
    double radius = 0;
};

bool RoundOf(const btCollisionObject& o, Round& out) {
    const btCollisionShape* s = o.getCollisionShape();
    const btTransform& t = o.getWorldTransform();
    switch (s->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            out.a = out.b = t.getOrigin();
            out.radius = static_cast<const btSphereShape*>(s)->getRadius();
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* c = static_cast<const btCapsuleShape*>(s);
            const btVector3 half = t.getBasis().getColumn(c->getUpAxis()) * c->getHalfHeight();
            out.a = t.getOrigin() - half;
            out.b = t.getOrigin() + half;
            out.radius = c->getRadius();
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
    const double gap = SegmentDistance(Wide(r0.a), Wide(r0.b), Wide(r1.a), Wide(r1.b)) - (r0.radius + r1.radius);
    // Float positions far from the origin lose digits: the band of doubt grows with them.
    double reach = r0.radius + r1.radius;
    for (const btVector3* v : {&r0.a, &r0.b, &r1.a, &r1.b})
        for (int i = 0; i < 3; ++i) reach = std::max(reach, std::fabs(double((*v)[i])));
    const double doubt = 1e-3 + 1e-4 * reach;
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
