/*
 * Describes a capsule to the physics world from its radius, height and axis; each setter stores
 * its value first and then has a registered collider refreshed.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<CapsuleCollider>("CapsuleCollider")
                            .Field<glm::vec3>("center", &CapsuleCollider::center)
                            .Field<bool>("isTrigger", &CapsuleCollider::isTrigger)
                            .Field("radius", &CapsuleCollider::radius)
                            .Field("height", &CapsuleCollider::height)
                            .Field("axis", &CapsuleCollider::axis)
                            .Done();
}

// The height includes both caps, so the default radius 0.5 and height 2 leave a straight middle of
// length 1.
ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = axis;
    return s;
}

void CapsuleCollider::SetRadius(float r) {
    radius = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height = h;
    ShapeChanged();
}

void CapsuleCollider::SetAxis(int a) {
    axis = a;
    ShapeChanged();
}

}  // namespace bb
