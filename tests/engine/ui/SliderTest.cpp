/*
 * Checks that a slider keeps its value within its bounds, notifies listeners of real changes, and
 * works as a bar in a running UI. The first two tests use a bare slider without a world. The last
 * builds a bar through the fixture, where the value drives the fill's right anchor and, once the
 * slider is interactable, the pointer drives the value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/UiSlider.h"

namespace bb::test {

TEST(UiSliderValue, StaysWithinItsBounds) {
    struct Case {
        const char* what;
        float min, max;
        bool whole;
        float set, want;
    };
    const Case cases[] = {
        {"inside", 0, 10, false, 4.5f, 4.5f},
        {"below", 0, 10, false, -3, 0},
        {"above", 0, 10, false, 12, 10},
        {"on the bound", 2, 10, false, 10, 10},
        {"distances from the origin", 12.5f, 310, false, 0, 12.5f},  // a bar set to 0 rests at its minimum
        {"whole numbers round", 0, 10, true, 4.6f, 5},
        {"whole numbers still clamp", 0, 10, true, 10.4f, 10},
        {"not a number", 1, 10, false, std::nanf(""), 1},
        {"reversed range, below the minimum", 10, 0, false, 5, 10},
        {"reversed range, above the minimum", 10, 0, false, 12, 0},
    };
    for (const Case& k : cases) {
        // A new slider per case keeps one case's bounds and value out of the next. The first bound
        // that fails decides: with the range 10 to 0, 5 is below 10 and becomes 10, while 12
        // passes that test and is cut to 0.
        UiSlider s;
        s.wholeNumbers = k.whole;
        s.SetMinValue(k.min);
        s.SetMaxValue(k.max);
        s.SetValue(k.set);
        EXPECT_FLOAT_EQ(s.Value(), k.want) << k.what;
    }
}

TEST(UiSliderValue, MovingABoundPastTheValueDragsItAlongAndNotifies) {
    UiSlider s;
    std::vector<float> seen;
    s.onValueChanged.AddListener(&s, "seen", [&](float v) { seen.push_back(v); });
    s.SetMaxValue(100);
    s.SetValue(50);
    s.SetMinValue(60);
    EXPECT_FLOAT_EQ(s.Value(), 60);
    s.SetMaxValue(55);  // reversed: the low bound is tested first, then the high one
    EXPECT_FLOAT_EQ(s.Value(), 55);
    // The value is clamped before it is compared, so 60 is cut to 55, which the slider already
    // holds.
    s.SetValue(60);  // no change, no notification
    s.SetValueWithoutNotify(70);
    EXPECT_EQ(seen, (std::vector<float>{50, 60, 55}));
    EXPECT_FLOAT_EQ(s.NormalizedValue(), 0.0f) << "an empty or reversed range reads as 0";
}

using UiSliderFrame = UiFixture;

TEST_F(UiSliderFrame, TheFillFollowsTheValueAndADragSetsIt) {
    UiRect& bar = Rect("Progress", nullptr, {0, 0}, {800, 40});
    bar.Object().AddComponent<UiImage>();
    UiSlider& slider = bar.Object().AddComponent<UiSlider>();
    UiRect& fill = Rect("Fill", &bar.Object(), {0, 0}, {0, 0});
    fill.Stretch();
    slider.fillRect = &fill;
    slider.SetMinValue(10);
    slider.SetMaxValue(20);
    slider.SetValue(12.5f);
    // (12.5 - 10) / (20 - 10) = 0.25, and a quarter of the bar's 800 units is 200. Both hold
    // before any frame has run.
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(fill.Size().x, 200.0f);

    Frame();
    // Bar spans canvas x 140..940, window pixels 70..470; three quarters along is 370.
    Press({370, 480});
    EXPECT_FLOAT_EQ(slider.Value(), 12.5f) << "a display bar does not follow the pointer";
    // Letting go first makes the next Press a new press on the slider, now interactable.
    Release({370, 480});
    slider.interactable = true;
    Press({370, 480});
    EXPECT_NEAR(slider.Value(), 17.5f, 1e-4f);
    // PointerAt leaves the button held, so the next frame continues the drag.
    PointerAt({1000, 480});  // dragged past the end
    Frame();
    EXPECT_FLOAT_EQ(slider.Value(), 20.0f);
}

}  // namespace bb::test
