// The UI's cost per frame: laying out the screens, filling the draw list and
// hit-testing, with a points label rewritten every frame (as during a run)
// and a row of 3D labels like the meter path's.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldText.h"

namespace {

using namespace bb;

SceneObject& Box(const std::string& name, SceneObject& parent, glm::vec2 pos, glm::vec2 size) {
    SceneObject& o = EngineWorld().CreateObject(name, &parent);
    UiRect& r = o.AddComponent<UiRect>();
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    o.AddComponent<UiImage>().color = {0.2f, 0.4f, 0.9f, 0.8f};
    return o;
}

// The label's rectangle stretches over its parent, so the parent's size alone decides the text's
// area. The returned reference belongs to the world and ends with it.
TextLabel& Label(SceneObject& parent, const std::string& text) {
    SceneObject& o = EngineWorld().CreateObject("Label", &parent);
    o.AddComponent<UiRect>().Stretch();
    TextLabel& l = o.AddComponent<TextLabel>();
    l.SetText(text);
    l.fontSize = 48;
    return l;
}

// Three screens of a play (one shown), about sixty rectangles and a dozen labels.
TextLabel& BuildScreens() {
    SceneObject& canvas = EngineWorld().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    TextLabel* points = nullptr;
    for (int s = 0; s < 3; ++s) {
        SceneObject& screen = EngineWorld().CreateObject("Screen " + std::to_string(s), &canvas);
        screen.AddComponent<UiRect>().Stretch();
        for (int i = 0; i < 20; ++i) {
            // A grid of four columns and five rows, both running from -300 to 300. The integer
            // division i / 4 picks the row: box 7 lands at x = 300, y = -150. Steps of 200 by 150
            // leave gaps of 20 and 30 between boxes.
            SceneObject& b = Box("Box", screen, {float(i % 4) * 200 - 300, float(i / 4) * 150 - 300}, {180, 120});
            if (i % 5 == 0) b.AddComponent<UiButton>();
            if (i % 5 == 1) Label(b, "<sprite=0> " + std::to_string(i * 17));
            if (i == 2) points = &Label(b, "0");
        }
        // Hidden only once its children are built; screen 0 alone stays active.
        if (s > 0) screen.SetActive(false);
    }
    return *points;
}

void BM_UiFrame(benchmark::State& state) {
    ResetContext();
    InstallUi(Ctx());
    // Set before the screens are built, in the portrait size the game's frame uses.
    EngineInput().SetScreenSize(720, 1280);
    TextLabel& points = BuildScreens();
    // An argument of 0 adds no blocks and so gives the cost of the screens alone. Block 13 reads
    // "X 2.3" and stands at z = 112.
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& block = EngineWorld().CreateObject("Meter Block");
        block.GetTransform().SetPosition({0, 0.5f, 60.0f + 4.0f * float(i)});
        block.AddComponent<WorldText>().SetText("X " + std::to_string(1 + i / 10) + "." + std::to_string(i % 10));
    }
    // The result is dereferenced unchecked, so InstallUi must already have filled the Ui slot. It
    // is looked up once, outside the timed loop.
    UiSystem& ui = *Ctx().SystemAs<UiSystem>(SystemSlot::Ui);
    int n = 0;
    for (auto _ : state) {
        points.SetText(std::to_string(++n));
        // Nothing here advances the clock, so each step sees the same time.
        ui.Step(Ctx().clock);
        benchmark::DoNotOptimize(EngineUiDrawList().quads.size());
    }
    // Adds screen and world quads left by the last step, and must be read before the reset.
    state.counters["quads"] = double(EngineUiDrawList().quads.size() + EngineUiDrawList().worldQuads.size());
    ResetContext();
}
BENCHMARK(BM_UiFrame)->Arg(0)->Arg(41)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
