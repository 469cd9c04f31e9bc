#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace bb::physics_detail {

// The Bullet shapes of colliders, one for each size in the world: a crowd of
// one template at one scale shares a single capsule. A shape lives while a
// collider holds it.
class ShapeCache {
public:
    // The shape of these dimensions at this world (lossy) scale.
    std::shared_ptr<btCollisionShape> Get(const ColliderShape& shape, const glm::vec3& scale);
    // Shapes some collider holds.
    size_t Live() const;

private:
    // The dimensions the shape is built with, after the scale.
    struct Key {
        ColliderShape::Kind kind;
        int axis;
        uint32_t bits[3];
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    static std::unique_ptr<btCollisionShape> Make(const Key& k);
    void Sweep();

    std::unordered_map<Key, std::weak_ptr<btCollisionShape>, KeyHash> shapes_;
    size_t sweepAt_ = 64;
};

}  // namespace bb::physics_detail
