// The outside services' cost on the frame loop: queueing one analytics event
// (a durable SQLite insert in WAL mode, on the frame loop's thread), and the
// frame's services step when nothing is due, headless (lockstep) and windowed.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "engine/core/runtime/Context.h"
#include "engine/sdk/SdkServices.h"

namespace {

std::filesystem::path Scratch() {
    auto p = std::filesystem::temp_directory_path() / ("bb-bench-sdk-" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

void BM_ProgressionEvent(benchmark::State& state) {
    bb::ResetContext();
    const auto dir = Scratch();
    bb::sdk::SdkOptions o;
    o.profileFolder = dir.string();
    bb::sdk::AnalyticsService& analytics = bb::sdk::InstallSdks(bb::Ctx(), o).Analytics();
    analytics.Initialize();
    int score = 0;
    for (auto _ : state) analytics.ProgressionEvent(bb::sdk::ProgressionStatus::Complete, "Level_3", ++score);
    bb::ResetContext();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProgressionEvent);

void BM_ServicesStepIdle(benchmark::State& state) {
    bb::ResetContext();
    bb::sdk::SdkOptions o;
    o.lockstep = state.range(0) != 0;
    bb::sdk::SdkServices& services = bb::sdk::InstallSdks(bb::Ctx(), o);
    bb::Clock clock;
    for (auto _ : state) {
        clock.BeginFrame(0.0);  // nothing ever comes due
        services.Step(clock);
    }
    bb::ResetContext();
}
BENCHMARK(BM_ServicesStepIdle)->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
