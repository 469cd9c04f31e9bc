#pragma once
#include "engine/physics/Collider.h"

namespace bb {

// A capsule along one local axis; height is measured end to end, caps included.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    // 0 x, 1 y, 2 z.
    int axis = 1;

    ColliderShape Shape() const override;
    void SetRadius(float r);
    void SetHeight(float h);
    void SetAxis(int a);
};

}  // namespace bb
