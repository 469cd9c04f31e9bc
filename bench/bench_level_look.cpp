// Frame times of a whole level in a window, as a player sees it: Level_12
// played by the greedy bot at 540x960, each frame the game's own frame
// (physics, animation, UI, drawing), the swap and the wait for the
// rasteriser to finish it. Two looks side by side: the game's look, and
// the same frames without the sun's shadow map, the sky and the water's
// waves (blob shadows under everyone instead), to show what the light costs.
// Run it through bench/look_fps.sh, which gives it an X server (Xvfb) and
// Mesa's software rasteriser, as on a machine without a graphics card.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Session.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/render/Renderer.h"
#include "engine/render/Water.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace bb;

// Frames before timing starts (the level loads, the bot starts the run), then frames timed:
// about 40 s of a run at 60 frames a second, through the crowd to the finale.
constexpr int kWarmFrames = 120;
constexpr int kTimedFrames = 2400;

void PlayLevel(benchmark::State& state, bool fullLook) {
    Window window;
    WindowDef def;
    def.vsync = false;  // as fast as it goes: the frame's own cost is what is measured
    std::string error;
    if (!window.Open(def, error)) {
        state.SkipWithError(("window: " + error).c_str());
        return;
    }
    const std::string profile =
        (std::filesystem::temp_directory_path() / ("bigbump_bench_look_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(profile);
    app::AppOptions o;
    o.headless = true;  // a fixed frame time: the same run on every machine
    o.bot = "greedy";
    o.scene = "Level_12";
    o.profileDir = profile;
    o.contentDir = std::string(BIGBUMP_SOURCE_DIR) + "/content";
    if (app::StartSession(o, error) != app::kOk) {
        state.SkipWithError(error.c_str());
        return;
    }
    Context& ctx = Ctx();
    ctx.log.SetEcho(false);
    if (!ctx.SystemAs<UiSystem>(SystemSlot::Ui)) InstallUi(ctx);
    Renderer* renderer = InstallRenderer(ctx, window, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        app::EndSession();
        return;
    }
    if (!fullLook) {
        renderer->Settings().shadowMap = false;
        renderer->Settings().sky = false;
    }
    std::vector<double> ms;
    ms.reserve(kTimedFrames);
    int frame = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!fullLook)
            for (Water* w : EngineWorld().FindAll<Water>()) w->waveHeight = 0.0f;
        RunFrame(ctx, 1.0 / 60.0);
        window.Swap();
        glFinish();
        const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (++frame > kWarmFrames) ms.push_back(took);
        state.SetIterationTime(took / 1000.0);
    }
    const RenderStats stats = renderer->Stats();
    app::EndSession();
    std::filesystem::remove_all(profile);
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    const auto at = [&ms](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    double sum = 0;
    for (double m : ms) sum += m;
    state.counters["mean_ms"] = sum / double(ms.size());
    state.counters["p50_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
    state.counters["p99_ms"] = at(0.99);
    state.counters["worst_ms"] = ms.back();
    state.counters["fps_mean"] = 1000.0 * double(ms.size()) / sum;
    state.counters["over_16.7ms_pct"] =
        100.0 * double(ms.end() - std::upper_bound(ms.begin(), ms.end(), 1000.0 / 60.0)) / double(ms.size());
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles_k"] = double(stats.triangles) / 1000.0;
}

void BM_Level12_Look(benchmark::State& state) { PlayLevel(state, true); }
void BM_Level12_NoShadowMapNoSky(benchmark::State& state) { PlayLevel(state, false); }

BENCHMARK(BM_Level12_Look)->Iterations(kWarmFrames + kTimedFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level12_NoShadowMapNoSky)
    ->Iterations(kWarmFrames + kTimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
