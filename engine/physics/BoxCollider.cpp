#include "engine/physics/BoxCollider.h"

#include "engine/core/ComponentType.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<BoxCollider>("BoxCollider").Done();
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
