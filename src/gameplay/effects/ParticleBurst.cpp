#include "src/gameplay/effects/ParticleBurst.h"

#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/core/Context.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<ParticleBurst>("ParticleBurst")
                            .Field("count", &ParticleBurst::count)
                            .Field("speed", &ParticleBurst::speed)
                            .Field("life", &ParticleBurst::life)
                            .Field("size", &ParticleBurst::size)
                            .Field("color", &ParticleBurst::color, FieldHint::Color)
                            .Op("Burst", &ParticleBurst::Burst)
                            .Done();
constexpr float kGravity = 12.0f;
}  // namespace

void ParticleBurst::Burst() {
    (void)registered;
    World& w = Object().GetWorld();
    Random& r = random_;
    const glm::vec3 at = GetTransform().Position() + glm::vec3(0, 1, 0);
    std::vector<Handle<SceneObject>> bits;
    std::vector<glm::vec3> velocities;
    for (int32_t i = 0; i < count; ++i) {
        SceneObject& bit = w.CreateObject("Particle");
        bit.GetTransform().SetPosition(at);
        bit.GetTransform().SetLocalScale(glm::vec3(size));
        MeshRenderer& m = bit.AddComponent<MeshRenderer>(MeshRenderer::Primitive("Box"), color);
        (void)m;
        bits.emplace_back(&bit);
        velocities.push_back({r.Range(-1.0f, 1.0f) * speed, r.Range(0.5f, 1.2f) * speed, r.Range(-1.0f, 1.0f) * speed});
    }
    StartRoutine(Fly(std::move(bits), std::move(velocities)));
}

Routine ParticleBurst::Fly(std::vector<Handle<SceneObject>> bits, std::vector<glm::vec3> velocities) {
    const double start = EngineClock().Time();
    for (;;) {
        co_await NextFrame{};
        const float dt = EngineClock().DeltaTime();
        const float age = float(EngineClock().Time() - start);
        const bool over = age >= life;
        for (size_t i = 0; i < bits.size(); ++i) {
            SceneObject* bit = bits[i].Get();
            if (!bit) continue;
            if (over) {
                bit->GetWorld().Destroy(*bit);
                continue;
            }
            velocities[i].y -= kGravity * dt;
            Transform& t = bit->GetTransform();
            t.SetPosition(t.Position() + velocities[i] * dt);
            t.SetLocalScale(glm::vec3(size * (1.0f - age / life)));
        }
        if (over) co_return;
    }
}

}  // namespace bb::game
