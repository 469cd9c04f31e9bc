#include "src/gameplay/effects/ParticleBurst.h"

#include <algorithm>
#include <vector>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/render/MeshRenderer.h"
#include "src/utilities/Spawnhold.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<ParticleBurst>("ParticleBurst")
                            .Field("count", &ParticleBurst::count, FieldRange{0, 1000})
                            .Field("speed", &ParticleBurst::speed)
                            .Field("life", &ParticleBurst::life)
                            .Field("size", &ParticleBurst::size)
                            .Field("color", &ParticleBurst::color, FieldHint::Color)
                            .Op("Burst", &ParticleBurst::Burst)
                            .Done();
constexpr float kGravity = 12.0f;

// The cubes hang under the pool's holder, which nothing moves while a burst
// flies: its world matrix and that matrix's inverse are worked out once a
// frame instead of once a cube each way. The products are Transform's own
// (PointThrough), so every position comes out to the same bits.
class ParentSpace {
public:
    glm::vec3 Position(const Transform& t) {
        return Use(t) ? Transform::PointThrough(world_, t.LocalPosition()) : t.LocalPosition();
    }
    void SetPosition(Transform& t, const glm::vec3& world) {
        if (!Use(t)) return t.SetLocalPosition(world);
        if (!inverted_) {
            inverse_ = glm::inverse(world_);
            inverted_ = true;
        }
        t.SetLocalPosition(Transform::PointThrough(inverse_, world));
    }

private:
    // Whether the object has a parent; its matrices are the current ones when it does.
    bool Use(const Transform& t) {
        const SceneObject* parent = t.Object().Parent();
        if (parent != parent_) {
            parent_ = parent;
            inverted_ = false;
            if (parent) world_ = parent->GetTransform().WorldMatrix();
        }
        return parent != nullptr;
    }

    const SceneObject* parent_ = nullptr;
    glm::mat4 world_{1.0f}, inverse_{1.0f};
    bool inverted_ = false;
};

// The scene's one particle pool; made by the first burst, gone with its scene.
struct ParticlePool {
    Handle<Spawnhold> pool;
};
}  // namespace

Spawnhold& ParticleBurst::SharedPool() {
    ParticlePool& shared = Ctx().Statics<ParticlePool>();
    if (Spawnhold* p = shared.pool.Get()) return *p;
    World& w = EngineWorld();
    // The cube every copy is cloned from; it never shows itself.
    SceneObject& cube = w.CreateObject("Particle");
    cube.SetActive(false);
    cube.AddComponent<MeshRenderer>(MeshRenderer::Primitive("Box"));
    SceneObject& o = w.CreateObject("Particle Pool");
    o.SetActive(false);
    cube.SetParent(&o);
    Spawnhold& p = o.AddComponent<Spawnhold>();
    p.SpawnableSource = &cube;
    p.PoolSize = kPoolSize;
    p.RecycleOldObjects = true;
    p.PositionOffsets = {0, 1, 0};
    o.SetActive(true);
    shared.pool = &p;
    return p;
}

void ParticleBurst::Burst() {
    (void)registered;
    Spawnhold& pool = SharedPool();
    pool.SpawnPosition = &Object();
    pool.CallObject(count);
    Random& r = random_;
    std::vector<Bit> bits;
    for (const Handle<SceneObject>& h : pool.LastCalled()) {
        SceneObject* cube = h.Get();
        // A burst larger than the pool calls its first cubes twice; each flies once.
        if (!cube || std::any_of(bits.begin(), bits.end(), [&](const Bit& b) { return b.cube == h; })) continue;
        cube->GetTransform().SetLocalScale(glm::vec3(size));
        if (auto* m = cube->GetComponent<MeshRenderer>()) m->SetColor(color);
        const glm::vec3 v{r.Range(-1.0f, 1.0f) * speed, r.Range(0.5f, 1.2f) * speed, r.Range(-1.0f, 1.0f) * speed};
        bits.push_back({h, v, cube->GetTransform().Position()});
    }
    StartRoutine(Fly(std::move(bits)));
}

Routine ParticleBurst::Fly(std::vector<Bit> bits) {
    const double start = EngineClock().Time();
    for (;;) {
        co_await NextFrame{};
        const float dt = EngineClock().DeltaTime();
        const float age = float(EngineClock().Time() - start);
        const bool over = age >= life;
        ParentSpace space;
        for (Bit& bit : bits) {
            SceneObject* cube = bit.cube.Get();
            Transform* t = cube ? &cube->GetTransform() : nullptr;
            // A later burst recycled this cube: it is that burst's now.
            if (!t || !cube->ActiveSelf() || glm::distance(space.Position(*t), bit.at) > 1e-4f) {
                bit.cube.Reset();
                continue;
            }
            if (over) {
                cube->SetActive(false);
                continue;
            }
            bit.velocity.y -= kGravity * dt;
            bit.at += bit.velocity * dt;
            space.SetPosition(*t, bit.at);
            t->SetLocalScale(glm::vec3(size * (1.0f - age / life)));
        }
        if (over) co_return;
    }
}

}  // namespace bb::game
