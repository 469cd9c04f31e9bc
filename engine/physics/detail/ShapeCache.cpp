/*
 * Shares Bullet shapes between requests that come to the same size. Get applies the scale and
 * reduces a request to a key of kind, axis and dimensions; Make builds from that key alone, so one
 * shape can serve every request with it. The table holds weak pointers: the callers own the
 * shapes, and Sweep drops expired entries.
 */
#include "engine/physics/detail/ShapeCache.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace bb::physics_detail {

namespace {
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
float Float(uint32_t b) { return std::bit_cast<float>(b); }
}  // namespace

size_t ShapeCache::KeyHash::operator()(const Key& k) const {
    size_t h = size_t(k.kind) * 31u + size_t(k.axis);
    for (uint32_t b : k.bits) h = h * 0x9E3779B97F4A7C15ull + b;
    return h ^ (h >> 29);
}

std::shared_ptr<btCollisionShape> ShapeCache::Get(const ColliderShape& shape, const glm::vec3& scaleIn) {
    const glm::vec3 s = glm::abs(scaleIn);
    Key k{shape.kind, 0, {0, 0, 0}};
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            // Size is the full extent: 2 at scale -3 gives a half extent of 3. The floor keeps a
            // flat box from having no thickness.
            const glm::vec3 half = glm::max(glm::abs(shape.size) * s * 0.5f, glm::vec3(1e-4f));
            k.bits[0] = Bits(half.x);
            k.bits[1] = Bits(half.y);
            k.bits[2] = Bits(half.z);
            break;
        }
        case ColliderShape::Kind::Sphere:
            // A sphere cannot stretch, so the largest scale wins: radius 0.5 under (1, 2, 3)
            // becomes 1.5.
            k.bits[0] = Bits(std::max(1e-4f, std::fabs(shape.radius) * std::max({s.x, s.y, s.z})));
            break;
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(shape.axis, 0, 2);
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::max(1e-4f, std::fabs(shape.radius) * across);
            k.axis = axis;
            k.bits[0] = Bits(r);
            // Height includes both caps, while Bullet takes the cylinder between them: height 2
            // with radius 0.5 leaves 1, and anything shorter than the caps leaves 0.
            k.bits[1] = Bits(std::max(0.0f, std::fabs(shape.height) * s[axis] - 2.0f * r));
            break;
        }
    }
    std::weak_ptr<btCollisionShape>& slot = shapes_[k];
    if (std::shared_ptr<btCollisionShape> live = slot.lock()) return live;
    std::shared_ptr<btCollisionShape> made = Make(k);
    slot = made;
    // The new entry survives this sweep because made still holds its shape.
    if (shapes_.size() >= sweepAt_) Sweep();
    return made;
}

std::unique_ptr<btCollisionShape> ShapeCache::Make(const Key& k) {
    switch (k.kind) {
        case ColliderShape::Kind::Box: {
            const btVector3 half(Float(k.bits[0]), Float(k.bits[1]), Float(k.bits[2]));
            auto box = std::make_unique<btBoxShape>(half);
            // The margin lies inside the box; keep it well below the smallest half extent.
            box->setMargin(std::min(0.04f, 0.25f * std::min({half.x(), half.y(), half.z()})));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(Float(k.bits[0]));
        case ColliderShape::Kind::Capsule: {
            const float r = Float(k.bits[0]), cylinder = Float(k.bits[1]);
            if (k.axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (k.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return nullptr;
}

size_t ShapeCache::Live() const {
    size_t n = 0;
    for (const auto& entry : shapes_) n += entry.second.expired() ? 0 : 1;
    return n;
}

// Sizes nobody holds any more go once the table has doubled since the last sweep.
void ShapeCache::Sweep() {
    std::erase_if(shapes_, [](const auto& entry) { return entry.second.expired(); });
    // With 100 entries left the next sweep waits for 200; the floor of 64 spares small tables
    // frequent sweeps.
    sweepAt_ = std::max<size_t>(64, 2 * shapes_.size());
}

}  // namespace bb::physics_detail
