// The crowd benchmark level as it is played: N characters on a lane of 0.5 N,
// every engine service installed, headless at 60 frames per second. One
// iteration is one whole frame, physics and animation included.
//
// Two layouts: "knockable", every character knockable, steered by the sine
// bot, so a crowd of followers grows behind the player; and "mixed", sizes
// drawn as levelgen draws them, played by a bot that survives by knocking
// what it can and dodging the rest (bench/SurvivorBot; its look ahead is in
// the figure). Each reports bumps, deaths, followers at the end and memory:
// run one case per process (bench/crowd_table.sh does) for the peak figures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "app/Bots.h"
#include "bench/SurvivorBot.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenSystem.h"
#include "src/gameplay/crowd/BumpableNPC.h"
#include "src/gameplay/player/GameMechanicHandler.h"
#include "src/shared/RunStats.h"
#include "tools/levelgen/CrowdLayout.h"
#include "tools/levelgen/LevelScene.h"

namespace {

using namespace bb;
using levelgen::CrowdMix;

constexpr int kWarmFrames = 60;    // the level starts and the run begins
constexpr int kPlayFrames = 1200;  // then this many frames are timed

// The scene files written by this run, removed when it ends.
struct WrittenFiles {
    std::map<std::pair<int, CrowdMix>, std::string> byLevel;
    ~WrittenFiles() {
        for (const auto& [level, file] : byLevel) std::filesystem::remove(file);
    }
};

// The scene file of the crowd level of n characters, as levelgen writes it; once per process.
std::string CrowdLevelFile(int n, CrowdMix mix) {
    static WrittenFiles written;
    std::string& file = written.byLevel[{n, mix}];
    if (file.empty()) {
        const char* name = mix == CrowdMix::Knockable ? "knockable" : "mixed";
        file = (std::filesystem::temp_directory_path() / ("bigbump_bench_crowd_" + std::string(name) + "_" +
                                                          std::to_string(n) + "_" + std::to_string(getpid()) + ".json"))
                   .string();
        std::ofstream(file) << levelgen::LevelSceneText(levelgen::CrowdLevelLayout(n, mix));
    }
    return file;
}

// A fresh context with the crowd level built and a bot playing: the sine bot, or the survivor.
Context& BuildCrowdRun(int n, CrowdMix mix, bool survivor) {
    ResetContext();
    Context& ctx = Ctx();
    ctx.log.SetEcho(false);
    ctx.Install(SystemSlot::Input, survivor ? bench::MakeSurvivorBot() : app::MakeBot("sine"));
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
    manager.LoadNow(manager.AddSceneFile(CrowdLevelFile(n, mix)), LoadMode::Additive);
    manager.SetActiveScene(game);
    return ctx;
}

// A memory figure of this process from /proc/self/status ("VmRSS", "VmHWM"), in KB.
double ProcessKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t len = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, len, field) == 0 && line.size() > len && line[len] == ':')
            return std::atof(line.c_str() + len + 1);
    return 0.0;
}

int Followers() {
    int n = 0;
    for (game::BumpableNPC* npc : EngineWorld().FindAll<game::BumpableNPC>()) n += npc->chasing() ? 1 : 0;
    return n;
}

void Play(benchmark::State& state, CrowdMix mix, bool survivor) {
    const int n = int(state.range(0));
    const double before = ProcessKb("VmRSS");
    Context& ctx = BuildCrowdRun(n, mix, survivor);
    for (int i = 0; i < kWarmFrames; ++i) RunFrame(ctx, 1.0 / 60.0);
    for (auto _ : state) RunFrame(ctx, 1.0 / 60.0);
    state.counters["bumps"] = game::RunStats::Get().bumps;
    state.counters["deaths"] = game::RunStats::Get().deaths;
    state.counters["followers"] = Followers();
    if (const auto* player = EngineWorld().FindSingle<game::GameMechanicHandler>())
        state.counters["lane_z"] = player->GetTransform().Position().z;  // how far the player got
    // The peak counts only when this case is the first of its process.
    state.counters["peak_MB"] = ProcessKb("VmHWM") / 1024.0;
    state.counters["peak_KB_per_char"] = (ProcessKb("VmHWM") - before) / n;
    state.counters["live_KB_per_char"] = (ProcessKb("VmRSS") - before) / n;
    state.SetComplexityN(n);
    ResetContext();
}

void BM_CrowdKnockable(benchmark::State& state) { Play(state, CrowdMix::Knockable, false); }
void BM_CrowdMixed(benchmark::State& state) { Play(state, CrowdMix::Mixed, true); }

BENCHMARK(BM_CrowdKnockable)->Arg(1000)->Arg(10000)->Iterations(kPlayFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdMixed)->Arg(1000)->Arg(10000)->Iterations(kPlayFrames)->Unit(benchmark::kMillisecond);

// Loading the mixed level from its scene file and its first three frames, in which every
// character starts, shows its mood once and joins physics: the load a player waits for.
void BM_CrowdLevelLoad(benchmark::State& state) {
    // The scene file is written before the clock starts: generating it is not part of a load.
    CrowdLevelFile(int(state.range(0)), CrowdMix::Mixed);
    for (auto _ : state) {
        Context& ctx = BuildCrowdRun(int(state.range(0)), CrowdMix::Mixed, false);
        for (int i = 0; i < 3; ++i) RunFrame(ctx, 1.0 / 60.0);
        state.PauseTiming();
        ResetContext();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CrowdLevelLoad)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
