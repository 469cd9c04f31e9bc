// Physics figures: one fixed step with a standing crowd of triggers and a
// single moving body; a kinematic crowd of ragdoll rigs; a limp ragdoll.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "src/gameplay/character/HumanoidRagdoll.h"

namespace {

using namespace bb;

struct Counter : Component {
    int hits = 0;
    void OnTriggerEnter(Collider&) override { ++hits; }
};

// 10,000 sphere triggers on a 100 x 100 grid, two units apart; the body
// passes along one row and hits one trigger every 12 steps or so.
void BuildCrowd(World& world) {
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j) {
            SceneObject& o = world.CreateObject("npc");
            o.GetTransform().SetPosition({i * 2.0f, 0.0f, j * 2.0f});
            o.AddComponent<Counter>();
            auto& s = o.AddComponent<SphereCollider>();
            s.radius = 0.5f;
            s.isTrigger = true;
            s.ApplyChanges();
        }
}

// One fixed step: 10,000 standing triggers, one physics-driven body moving through them.
void BM_StepStandingTriggersOneMovingBody(benchmark::State& state) {
    ResetContext();
    PhysicsWorld& physics = InstallPhysics(Ctx());
    BuildCrowd(Ctx().world);
    SceneObject& ball = Ctx().world.CreateObject("ball");
    ball.GetTransform().SetPosition({-1, 0, 20});
    ball.AddComponent<SphereCollider>();
    auto& rb = ball.AddComponent<RigidBody>();
    rb.SetUseGravity(false);
    rb.SetVelocity({10, 0, 0});
    for (int i = 0; i < 3; ++i) physics.FixedStep();  // settle the broad phase
    for (auto _ : state) {
        physics.FixedStep();
        if (ball.GetTransform().Position().x > 200.0f) {
            state.PauseTiming();
            ball.GetTransform().SetPosition({-1, 0, 20});
            state.ResumeTiming();
        }
    }
    state.counters["colliders"] = double(physics.Stats().colliders);
    ResetContext();
}
BENCHMARK(BM_StepStandingTriggersOneMovingBody)->Unit(benchmark::kMicrosecond);

// The same crowd with the player's trigger moved by its transform every step.
void BM_StepStandingTriggersOneMovedTrigger(benchmark::State& state) {
    ResetContext();
    PhysicsWorld& physics = InstallPhysics(Ctx());
    BuildCrowd(Ctx().world);
    SceneObject& player = Ctx().world.CreateObject("player");
    auto& s = player.AddComponent<SphereCollider>();
    s.isTrigger = true;
    s.ApplyChanges();
    for (int i = 0; i < 3; ++i) physics.FixedStep();
    float x = -1.0f;
    for (auto _ : state) {
        x = x > 200.0f ? -1.0f : x + 10.0f / 60.0f;
        player.GetTransform().SetPosition({x, 0, 20});
        physics.FixedStep();
    }
    ResetContext();
}
BENCHMARK(BM_StepStandingTriggersOneMovedTrigger)->Unit(benchmark::kMicrosecond);

// Builds a person's joints with the rig's names.
SceneObject& Skeleton(World& world, glm::vec3 at) {
    SceneObject& root = world.CreateObject("Character");
    root.GetTransform().SetPosition(at);
    auto joint = [&](SceneObject& parent, const char* name, glm::vec3 local) -> SceneObject& {
        SceneObject& j = world.CreateObject(name, &parent);
        j.GetTransform().SetLocalPosition(local);
        return j;
    };
    SceneObject& hips = joint(root, "Hips", {0, 0.95f, 0});
    SceneObject& chest = joint(joint(hips, "Spine", {0, 0.08f, 0}), "Chest", {0, 0.2f, 0});
    joint(joint(chest, "Neck", {0, 0.3f, 0}), "Head", {0, 0.07f, 0});
    for (int side : {-1, 1}) {
        const bool left = side < 0;
        SceneObject& ua = joint(chest, left ? "UpperArm.L" : "UpperArm.R", {side * 0.26f, 0.25f, 0});
        SceneObject& la = joint(ua, left ? "LowerArm.L" : "LowerArm.R", {0, -0.29f, 0});
        joint(la, left ? "Hand.L" : "Hand.R", {0, -0.27f, 0});
        SceneObject& ul = joint(hips, left ? "UpperLeg.L" : "UpperLeg.R", {side * 0.1f, -0.04f, 0});
        SceneObject& ll = joint(ul, left ? "LowerLeg.L" : "LowerLeg.R", {0, -0.43f, 0});
        joint(ll, left ? "Foot.L" : "Foot.R", {0, -0.42f, 0});
    }
    return root;
}

// One fixed step with 100 standing characters rigged as kinematic ragdolls (1,100 bodies).
void BM_StepKinematicRagdollCrowd(benchmark::State& state) {
    ResetContext();
    PhysicsWorld& physics = InstallPhysics(Ctx());
    for (int i = 0; i < 100; ++i)
        Skeleton(Ctx().world, {i * 2.0f, 0, 0}).AddComponent<Ragdoll>().Build(game::HumanoidRagdoll());
    for (int i = 0; i < 200; ++i) physics.FixedStep();  // long enough for idle bodies to sleep
    for (auto _ : state) physics.FixedStep();
    state.counters["bodies"] = double(physics.Stats().bodies);
    ResetContext();
}
BENCHMARK(BM_StepKinematicRagdollCrowd)->Unit(benchmark::kMicrosecond);

// One fixed step with 100 running characters: every step turns their four
// limbs, as the animation does, and the kinematic bodies follow.
void BM_StepAnimatedRagdollCrowd(benchmark::State& state) {
    ResetContext();
    PhysicsWorld& physics = InstallPhysics(Ctx());
    std::vector<SceneObject*> limbs;
    for (int i = 0; i < 100; ++i) {
        SceneObject& c = Skeleton(Ctx().world, {i * 2.0f, 0, 0});
        c.AddComponent<Ragdoll>().Build(game::HumanoidRagdoll());
        for (const char* path :
             {"Hips/Spine/Chest/UpperArm.L", "Hips/Spine/Chest/UpperArm.R", "Hips/UpperLeg.L", "Hips/UpperLeg.R"})
            limbs.push_back(c.FindChild(path));
    }
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        for (size_t i = 0; i < limbs.size(); ++i)
            limbs[i]->GetTransform().SetLocalEulerAngles({40.0f * std::sin(8.0f * t + float(i)), 0, 0});
        physics.FixedStep();
    }
    state.counters["bodies"] = double(physics.Stats().bodies);
    ResetContext();
}
BENCHMARK(BM_StepAnimatedRagdollCrowd)->Unit(benchmark::kMicrosecond);

// One fixed step with ten limp ragdolls tumbling on the ground.
void BM_StepTenLimpRagdolls(benchmark::State& state) {
    ResetContext();
    PhysicsWorld& physics = InstallPhysics(Ctx());
    SceneObject& ground = Ctx().world.CreateObject("ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    auto& box = ground.AddComponent<BoxCollider>();
    box.size = {100, 1, 100};
    box.ApplyChanges();
    std::vector<Ragdoll*> rigs;
    for (int i = 0; i < 10; ++i) {
        auto& rig = Skeleton(Ctx().world, {i * 2.0f, 0, 0}).AddComponent<Ragdoll>();
        rig.Build(game::HumanoidRagdoll());
        rigs.push_back(&rig);
    }
    int n = 0;
    for (auto _ : state) {
        if (n++ % 120 == 0) {
            state.PauseTiming();
            for (Ragdoll* r : rigs) {
                r->SetLimp(false);
                r->SetLimp(true);
                r->Bodies()[1]->AddImpulse({0, 20, -30});
            }
            state.ResumeTiming();
        }
        physics.FixedStep();
    }
    ResetContext();
}
BENCHMARK(BM_StepTenLimpRagdolls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
