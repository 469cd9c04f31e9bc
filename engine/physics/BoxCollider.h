#pragma once
#include "engine/physics/Collider.h"

namespace bb {

// An oriented box around the object's centre offset.
class BoxCollider : public Collider {
public:
    // Full edge lengths in local units.
    glm::vec3 size{1.0f};

    ColliderShape Shape() const override;
    void SetSize(const glm::vec3& s);
};

}  // namespace bb
