/*
 * Animates splashes on a sheet of water and finds the bodies that cause them. OnCreate makes a
 * fixed pool of inactive drop objects, Splash starts a ring and launches drops, and OnFrame ages
 * the rings, moves the drops and compares each body's height with the last one recorded. Rings and
 * drops are reused in turn, so a new splash takes over the slots handed out longest ago.
 */
#include "engine/render/Water.h"

#include <algorithm>
#include <cmath>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"

namespace bb {

namespace {

struct WaterFields {
    static bool Register() {
        return TypeBuilder<Water>("Water")
            .Field("size", &Water::size)
            .Field<glm::vec4>("deep", &Water::deep, FieldHint::Color)
            .Field<glm::vec4>("shallow", &Water::shallow, FieldHint::Color)
            .Field<glm::vec4>("foam", &Water::foam, FieldHint::Color)
            .Field("waveHeight", &Water::waveHeight)
            .Field("drops", &Water::drops)
            .Done();
    }
};
const bool registered = WaterFields::Register();

// A drop of spray: small, and white as the foam.
constexpr float kDropSize = 0.22f;

}  // namespace

void Water::OnCreate() {
    (void)registered;
    World& world = Object().GetWorld();
    const int count = std::clamp(drops, 0, 256);
    for (int i = 0; i < count; ++i) {
        SceneObject& d = world.CreateObject("Drop", &Object());
        d.AddComponent<MeshRenderer>(MeshRenderer::Primitive("Sphere"), foam);
        d.GetTransform().SetLocalScale(glm::vec3(kDropSize));
        d.SetActive(false);
        // Only a handle is kept, so Splash and OnFrame can tell when the object is gone and skip
        // that drop.
        drops_.push_back({d.GetHandle(), {}});
    }
}

void Water::Splash(const glm::vec3& at, float strength) {
    const float surface = GetTransform().Position().y;
    rings_[nextRing_] = {at.x, at.z, 0.0f, std::clamp(strength, 0.2f, 3.0f)};
    nextRing_ = (nextRing_ + 1) % rings_.size();
    if (drops_.empty()) return;
    // The spray: a crown of drops thrown up and out, each a little different
    // (spread by its index, so a splash looks the same every run).
    const int count = std::min(int(drops_.size()), 8 + int(strength * 8.0f));
    for (int i = 0; i < count; ++i) {
        Drop& d = drops_[nextDrop_];
        // Moves on before the handle is checked, so a drop whose object is gone cannot hold up the
        // pool.
        nextDrop_ = (nextDrop_ + 1) % drops_.size();
        SceneObject* o = d.object.Get();
        if (!o) continue;
        // Spaces the drops round a full turn in radians, with an offset from i % 3 to break the
        // regularity: of 16 drops, drop 1 flies at 1.37 / 16 of the turn.
        const float a = 6.2831853f * (float(i) + 0.37f * float(i % 3)) / float(count);
        // At strength 1 the outward speed runs from 1.4 to 2.3 and the upward speed from 3.5 to 6.
        // The square root means that four times the strength throws only twice as fast.
        const float out = (1.4f + 0.9f * float((i * 7) % 5) / 4.0f) * std::sqrt(strength);
        const float up = (3.5f + 2.5f * float((i * 3) % 4) / 3.0f) * std::sqrt(strength);
        d.velocity = {std::cos(a) * out, up, std::sin(a) * out};
        o->GetTransform().SetPosition({at.x, surface + 0.05f, at.z});
        o->GetTransform().SetLocalScale(glm::vec3(kDropSize * (0.6f + 0.5f * float((i * 5) % 3) / 2.0f)));
        o->SetActive(true);
    }
}

void Water::OnFrame() {
    const float dt = EngineClock().DeltaTime();
    time_ += dt;
    for (Ring& r : rings_) r.age += dt;
    const glm::vec3 centre = GetTransform().Position();
    const float surface = centre.y;
    for (Drop& d : drops_) {
        SceneObject* o = d.object.Get();
        if (!o || !o->ActiveSelf()) continue;
        d.velocity.y -= 9.81f * dt;
        const glm::vec3 p = o->GetTransform().Position() + d.velocity * dt;
        // Only a falling drop is retired, and it is deactivated rather than destroyed so that a
        // later splash can use it again.
        if (p.y < surface && d.velocity.y < 0.0f) {
            o->SetActive(false);
            continue;
        }
        o->GetTransform().SetPosition(p);
    }

    // What falls in: bodies the physics moves, inside the sheet, crossing its surface downward.
    std::erase_if(watched_, [](const Watched& w) { return !w.body.Get(); });
    for (RigidBody* b : Object().GetWorld().FindAll<RigidBody>()) {
        if (b->IsKinematic() || !b->ActiveAndEnabled()) continue;
        const glm::vec3 p = b->GetTransform().Position();
        if (std::abs(p.x - centre.x) > size.x * 0.5f || std::abs(p.z - centre.z) > size.y * 0.5f) continue;
        auto it = std::find_if(watched_.begin(), watched_.end(), [b](const Watched& w) { return w.body.Get() == b; });
        // A crossing needs two readings, so a new body only has its height recorded; one that
        // first appears under water makes no splash.
        if (it == watched_.end()) {
            watched_.push_back({b, p.y});
            continue;
        }
        // The parts of one body fall in together: one splash for them.
        const bool fresh = time_ - lastSplash_ > 0.4f || glm::distance(p, lastSplashAt_) > 2.5f;
        if (it->lastY > surface && p.y <= surface && fresh) {
            // Speed counts only above 5 downward: a body falling at 15 gives 1 + 0.1 * 10 = 2, a
            // slower one than 5 gives 1.
            Splash(p, 1.0f + 0.1f * std::max(0.0f, -b->Velocity().y - 5.0f));
            lastSplash_ = time_;
            lastSplashAt_ = p;
        }
        // Recorded even when the splash was held back, so the same crossing is not found again
        // next frame.
        it->lastY = p.y;
    }
}

}  // namespace bb
