// The crowd level: N characters on a lane of 0.5 N, the sine bot steering,
// every engine service installed, headless at 60 frames per second. One
// iteration is one whole frame, physics and animation included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "app/Bots.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Context.h"
#include "engine/scene/ContentRoot.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenSystem.h"
#include "src/game/RunStats.h"
#include "tools/levelgen/CrowdLayout.h"
#include "tools/levelgen/LevelScene.h"

namespace {

using namespace bb;

// The scene files written by this run, removed when it ends.
struct WrittenFiles {
    std::map<int, std::string> byCount;
    ~WrittenFiles() {
        for (const auto& [n, file] : byCount) std::filesystem::remove(file);
    }
};

// The scene file of the crowd level of n characters, as levelgen writes it; once per process.
std::string CrowdLevelFile(int n) {
    static WrittenFiles written;
    std::string& file = written.byCount[n];
    if (file.empty()) {
        file = (std::filesystem::temp_directory_path() /
                ("bigbump_bench_crowd_" + std::to_string(n) + "_" + std::to_string(getpid()) + ".json"))
                   .string();
        std::ofstream(file) << levelgen::LevelSceneText(levelgen::CrowdLevelLayout(n));
    }
    return file;
}

// A fresh context with the crowd level of n characters built and the sine bot playing.
Context& BuildCrowdRun(int n) {
    ResetContext();
    Context& ctx = Ctx();
    ctx.log.SetEcho(false);
    ctx.Install(SystemSlot::Input, app::MakeBot("sine"));
    InstallPhysics(ctx);
    InstallTweens(ctx);
    InstallAnimation(ctx);
    // The benchmark's own content folder: the shipped templates with its own forward speeds.
    SetContentRoot(std::string(BIGBUMP_SOURCE_DIR) + "/bench/content");
    auto scenes = std::make_unique<SceneManager>(std::vector<std::string>{"GameScene"});
    SceneManager& manager = *scenes;
    ctx.Install(SystemSlot::Scenes, std::move(scenes));
    // As the loader plays a level: the game scene alone, the level added over it.
    Scene& game = manager.LoadNow("GameScene");
    manager.LoadNow(manager.AddSceneFile(CrowdLevelFile(n)), LoadMode::Additive);
    manager.SetActiveScene(game);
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

// Loading the same level from its scene file and its first three frames, in which every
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
