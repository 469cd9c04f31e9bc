#pragma once
#include "engine/physics/Collider.h"

namespace bb {

// A sphere; its world radius is radius times the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape Shape() const override;
    float Radius() const { return radius; }
    // Takes effect at the next fixed step; contacts already inside carry on.
    void SetRadius(float r);
};

}  // namespace bb
