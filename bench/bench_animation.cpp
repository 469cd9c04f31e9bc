// Animation figures: evaluating 1,000 animated characters per frame.
#include <benchmark/benchmark.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"

namespace {

using namespace bb;

// The joint tree of the character rig, as the humanoid builder names it.
void BuildRig(World& world, SceneObject& root) {
    SceneObject& hips = world.CreateObject("Hips", &root);
    hips.GetTransform().SetLocalPosition({0, 0.95f, 0});
    // The inner CreateObject runs first because its result is the parent argument, so Spine exists
    // under hips before Chest is hung on it. The nested calls below build their limbs the same
    // way, from the body outwards.
    SceneObject& chest = world.CreateObject("Chest", &world.CreateObject("Spine", &hips));
    world.CreateObject("Head", &world.CreateObject("Neck", &chest));
    for (const char* side : {".L", ".R"}) {
        using std::string;
        // The side suffix makes each limb name distinct, so the first pass gives UpperArm.L,
        // LowerArm.L and Hand.L in one chain.
        world.CreateObject(
            string("Hand") + side,
            &world.CreateObject(string("LowerArm") + side, &world.CreateObject(string("UpperArm") + side, &chest)));
        world.CreateObject(
            string("Foot") + side,
            &world.CreateObject(string("LowerLeg") + side, &world.CreateObject(string("UpperLeg") + side, &hips)));
    }
}

// 1,000 crowd characters in their authored states: half idling, half chasing.
void BM_Evaluate1000Characters(benchmark::State& state) {
    // The library may call this function several times while it settles on an iteration count, so
    // each call must start from an empty world.
    ResetContext();
    InstallAnimation(Ctx());
    auto controller = AnimatorController::Load("animation/crowd");
    const char* states[] = {"idle1", "idle2", "chase", "angryIdle"};
    for (int i = 0; i < 1000; ++i) {
        SceneObject& npc = Ctx().world.CreateObject("npc");
        BuildRig(Ctx().world, npc);
        Animator& a = npc.AddComponent<Animator>();
        a.SetController(controller);
        // State and start offset go round in cycles of 4 and 7, so a pairing repeats only every 28
        // characters: number 9 gets idle2 at 2/7. Neighbours therefore don't all evaluate the same
        // pose.
        a.Play(states[i % 4], 0, float(i % 7) / 7.0f);
    }
    Clock& clock = Ctx().clock;
    FrameSystem& system = *Ctx().System(SystemSlot::Animation);
    clock.BeginFrame(1.0 / 60.0);
    system.Step(clock);  // binds the joints
    for (auto _ : state) {
        clock.BeginFrame(1.0 / 60.0);
        system.Step(clock);
        // Physics takes the moved list every frame; include that bookkeeping.
        benchmark::DoNotOptimize(Ctx().world.TakeMoved());
    }
    state.counters["characters"] = 1000;
    ResetContext();
}
BENCHMARK(BM_Evaluate1000Characters)->Unit(benchmark::kMillisecond);

// The heaviest case: every character cross-fading on the base layer with the
// punch layer shown over it.
void BM_Evaluate1000PlayersFadingAndPunching(benchmark::State& state) {
    ResetContext();
    InstallAnimation(Ctx());
    auto controller = AnimatorController::Load("animation/player");
    std::vector<Animator*> animators;
    for (int i = 0; i < 1000; ++i) {
        SceneObject& p = Ctx().world.CreateObject("player");
        BuildRig(Ctx().world, p);
        Animator& a = p.AddComponent<Animator>();
        a.SetController(controller);
        a.SetLayerWeight(1, 0.7f);
        animators.push_back(&a);
    }
    Clock& clock = Ctx().clock;
    FrameSystem& system = *Ctx().System(SystemSlot::Animation);
    // Flipped before its first use, so the first pass switches to running and the next one back to
    // idle.
    bool running = false;
    for (auto _ : state) {
        // Setting parameters on 1,000 animators is kept out of the timing; only the steps below
        // count.
        state.PauseTiming();
        running = !running;
        for (Animator* a : animators) {
            // Both flags change together and are always opposite, so each pass asks for the state
            // the last one left.
            a->SetBool("Running", running);
            a->SetBool("Idle", !running);
            a->Play("Punch", 1, 0.2f);
        }
        state.ResumeTiming();
        for (int f = 0; f < 5; ++f) {  // five frames inside each fade
            clock.BeginFrame(1.0 / 60.0);
            system.Step(clock);
            benchmark::DoNotOptimize(Ctx().world.TakeMoved());
        }
    }
    // Inverting the rate turns frames per second into seconds per frame: 100 iterations are 500
    // frames, and if they took 2 s the counter shows 0.004 s. The iteration time itself covers
    // five frames.
    state.counters["frames"] =
        benchmark::Counter(double(state.iterations()) * 5, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ResetContext();
}
BENCHMARK(BM_Evaluate1000PlayersFadingAndPunching)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
