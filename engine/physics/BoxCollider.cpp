/*
 * Describes a box to the physics world from the current size, and passes size changes on to a
 * registered collider.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace bb {

namespace {
// center is a member of Collider, so its pointer has a base-class type and the field type is
// spelled out.
const bool registered = TypeBuilder<BoxCollider>("BoxCollider")
                            .Field<glm::vec3>("center", &BoxCollider::center)
                            .Field<bool>("isTrigger", &BoxCollider::isTrigger)
                            .Field("size", &BoxCollider::size)
                            .Done();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size;
    return s;
}

void BoxCollider::SetSize(const glm::vec3& s) {
    size = s;
    ShapeChanged();
}

}  // namespace bb
