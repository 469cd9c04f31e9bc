// Tween figures: stepping 1,000 concurrent tweens per frame.
#include <benchmark/benchmark.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace bb;

// 1,000 objects swinging and bobbing without end, a mix of the game's eases.
void BM_Step1000Tweens(benchmark::State& state) {
    ResetContext();
    InstallTweens(Ctx());
    const Ease eases[] = {Ease::InOutSine, Ease::OutQuad, Ease::OutBounce, Ease::InBounce};
    for (int i = 0; i < 1000; ++i) {
        SceneObject& o = Ctx().world.CreateObject("swing");
        // Of every ten objects, one punches its scale, four move along x and five along y. The
        // parity of i also splits the eases: x moves get OutQuad or InBounce, y moves InOutSine or
        // OutBounce. Endless loops keep tweens from finishing and thinning the load.
        if (i % 10 == 9)
            Tweens::PunchScale(o, {2, 2, 2}, 0.15f, 10, 1.0f).SetLoops(-1);
        else if (i % 2)
            Tweens::MoveLocalX(o, 3.0f, 2.0f)
                .SetEase(eases[i % 4])
                .SetLoops(-1, LoopType::Yoyo)
                .SetDelay(0.01f * float(i % 50));
        else
            Tweens::MoveLocalY(o, 1.5f, 1.0f).SetEase(eases[i % 4]).SetLoops(-1, LoopType::Yoyo);
    }
    Clock& clock = Ctx().clock;
    TweenSystem& tweens = EngineTweens();
    for (auto _ : state) {
        clock.BeginFrame(1.0 / 60.0);
        tweens.Step(clock);
        // Taking the moved objects is part of the timed frame; DoNotOptimize stops the compiler
        // from discarding the result.
        benchmark::DoNotOptimize(Ctx().world.TakeMoved());
    }
    state.counters["tweens"] = double(tweens.ActiveCount());
    ResetContext();
}
BENCHMARK(BM_Step1000Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
