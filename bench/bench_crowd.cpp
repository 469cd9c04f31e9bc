// The crowd level: N characters on a lane of 0.5 N, the sine bot steering,
// every engine service installed, headless at 60 frames per second. One
// iteration is one whole frame, physics and animation included.
#include <benchmark/benchmark.h>

#include "app/Bots.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Context.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "src/game/LevelBuilder.h"
#include "src/game/RunStats.h"

namespace {

using namespace bb;

// A fresh context with the crowd level of n characters built and the sine bot playing.
Context& BuildCrowdRun(int n) {
    ResetContext();
    Context& ctx = Ctx();
    ctx.log.SetEcho(false);
    ctx.Install(SystemSlot::Input, app::MakeBot("sine"));
    InstallPhysics(ctx);
    InstallTweens(ctx);
    InstallAnimation(ctx);
    game::LevelBuilder::BuildCrowdLevel(ctx.world, n);
    return ctx;
}

void BM_CrowdLevelFrame(benchmark::State& state) {
    Context& ctx = BuildCrowdRun(int(state.range(0)));
    for (int i = 0; i < 30; ++i) RunFrame(ctx, 1.0 / 60.0);  // starts, the run begins
    for (auto _ : state) RunFrame(ctx, 1.0 / 60.0);
    state.counters["bumps"] = game::RunStats::Get().bumps;
    state.counters["deaths"] = game::RunStats::Get().deaths;
    state.SetComplexityN(state.range(0));
    ResetContext();
}
BENCHMARK(BM_CrowdLevelFrame)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Building the same level and its first three frames, in which every
// character starts, shows its mood once and joins physics: the load a player waits for.
void BM_CrowdLevelLoad(benchmark::State& state) {
    for (auto _ : state) {
        Context& ctx = BuildCrowdRun(int(state.range(0)));
        for (int i = 0; i < 3; ++i) RunFrame(ctx, 1.0 / 60.0);
        state.PauseTiming();
        ResetContext();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CrowdLevelLoad)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->Iterations(3)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
