// Engine core figures: frame steps, find-by-type, handle resolution, routines.
#include <benchmark/benchmark.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"

namespace {

using namespace bb;

struct Counter : Component {
    int n = 0;
    void OnFrame() override { ++n; }
};
struct Spinner : Component {
    float angle = 0;
    void OnFrame() override { angle += 0.01f; }
};
// Exactly one of these is put in the world, so the find-by-type figure has a single right answer.
struct Lonely : Component {};
struct Idle : Component {};

// One whole frame with 10,000 objects, two stepping components each.
void BM_FrameOf10kObjectsWith2Components(benchmark::State& state) {
    ResetContext();
    World& world = Ctx().world;
    for (int i = 0; i < 10000; ++i) {
        SceneObject& o = world.CreateObject("o");
        o.AddComponent<Counter>();
        o.AddComponent<Spinner>();
    }
    // This untimed frame keeps the one-off start work of 20,000 new components out of the loop's
    // figure.
    RunFrame(Ctx(), 1.0 / 60.0);  // starts
    for (auto _ : state) RunFrame(Ctx(), 1.0 / 60.0);
    state.counters["steps_per_frame"] = 20000;
    ResetContext();
}
BENCHMARK(BM_FrameOf10kObjectsWith2Components)->Unit(benchmark::kMicrosecond);

// 10,000 idle objects (components without frame steps) cost nothing per frame.
void BM_FrameOf10kIdleObjects(benchmark::State& state) {
    ResetContext();
    for (int i = 0; i < 10000; ++i) Ctx().world.CreateObject("o").AddComponent<Idle>();
    RunFrame(Ctx(), 1.0 / 60.0);
    for (auto _ : state) RunFrame(Ctx(), 1.0 / 60.0);
    ResetContext();
}
BENCHMARK(BM_FrameOf10kIdleObjects)->Unit(benchmark::kMicrosecond);

void BM_FindSingleComponentOfType(benchmark::State& state) {
    ResetContext();
    World& world = Ctx().world;
    for (int i = 0; i < 10000; ++i) world.CreateObject("o").AddComponent<Counter>();
    // Added after the 10,000 others, so a search going through objects in creation order would
    // meet it last.
    world.CreateObject("one").AddComponent<Lonely>();
    for (auto _ : state) benchmark::DoNotOptimize(world.FindSingle<Lonely>());
    ResetContext();
}
BENCHMARK(BM_FindSingleComponentOfType);

void BM_ResolveHandle(benchmark::State& state) {
    ResetContext();
    World& world = Ctx().world;
    std::vector<Handle<Counter>> handles;
    for (int i = 0; i < 10000; ++i) handles.emplace_back(&world.CreateObject("o").AddComponent<Counter>());
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(handles[i].Get());
        // 7919 shares no factor with 10,000, so the walk visits every handle once before
        // repeating, yet in scattered order: 0, 7919, 5838, 3757. Stepping by one would favour
        // neighbouring memory.
        i = (i + 7919) % handles.size();
    }
    ResetContext();
}
BENCHMARK(BM_ResolveHandle);

struct Looper : Component {
    int turns = 0;
    // The loop has no exit: each resume adds one turn and suspends again, so the routine never
    // finishes by itself. It uses its Looper after every wait, so that component must outlive it.
    Routine Loop() {
        for (;;) {
            ++turns;
            co_await NextFrame{};
        }
    }
};

// 1,000 routines, each resumed once per frame.
void BM_Resume1000RoutinesPerFrame(benchmark::State& state) {
    ResetContext();
    for (int i = 0; i < 1000; ++i) {
        Looper& l = Ctx().world.CreateObject("o").AddComponent<Looper>();
        l.StartRoutine(l.Loop());
    }
    // Goes up by one each pass, because routines waiting for the next frame need a new frame
    // number to become due.
    uint64_t frame = 1;
    for (auto _ : state) {
        // Clock and routines are driven directly instead of through RunFrame, so the rest of a
        // frame's work stays out of the figure.
        Ctx().clock.BeginFrame(1.0 / 60.0);
        Ctx().routines.ResumeDue(frame++, Ctx().clock.Time());
    }
    ResetContext();
}
BENCHMARK(BM_Resume1000RoutinesPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
