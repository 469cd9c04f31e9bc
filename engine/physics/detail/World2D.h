#pragma once
#include <vector>

#include <box2d/box2d.h>
#include <glm/glm.hpp>

#include "engine/physics/detail/PhysicsProxy.h"
#include "engine/physics/detail/ProxyTable.h"

namespace bb::physics_detail {

// The 2D world: PlanarBody records and their Box2D bodies, which fall, fly
// and spin in their objects' world x and y. It steps with the 3D world.
class World2D {
public:
    explicit World2D(const glm::vec2& gravity);
    ~World2D();
    World2D(const World2D&) = delete;
    World2D& operator=(const World2D&) = delete;

    void Add(PlanarBody& rb);
    void Remove(PlanarBody& rb);
    // The record of a registered body, or null.
    Body2DProxy* Find(const PlanarBody& rb) const;
    // Mass, gravity, damping and mode after a field changed.
    void Refresh(Body2DProxy& p);
    // A moved transform moves its body, unless the move was our own write-back.
    void Push(Body2DProxy& p);
    void Step(float dt);
    // Physics-driven bodies write their poses back to their transforms.
    void WriteBack();
    size_t Size() const { return bodies_.Size(); }

private:
    b2World world_;
    ProxyTable<Body2DProxy> bodies_;
    std::vector<Body2DProxy*> dynamic_;
};

}  // namespace bb::physics_detail
