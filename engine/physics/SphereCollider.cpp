/*
 * Describes a sphere to the physics code by its kind and unscaled radius, and reports a new radius
 * through ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<SphereCollider>("SphereCollider")
                            .Field<glm::vec3>("center", &SphereCollider::center)
                            .Field<bool>("isTrigger", &SphereCollider::isTrigger)
                            .Field("radius", &SphereCollider::radius)
                            .Op("SetRadius", &SphereCollider::SetRadius)
                            .Done();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius;
    return s;
}

void SphereCollider::SetRadius(float r) {
    // Setting the same radius again, even every frame, costs only this comparison and reports no
    // change.
    if (r == radius) return;
    radius = r;
    ShapeChanged();
}

}  // namespace bb
