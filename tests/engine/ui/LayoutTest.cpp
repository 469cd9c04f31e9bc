/*
 * Checks how canvas units, rectangles and group opacity turn into window pixels and drawn quads.
 * The first two tests call the scale and rectangle arithmetic directly, without a world or a
 * frame. The others build objects through the fixture, run a frame, and then read pixel rectangles
 * from the UI system or quads from the engine's draw list. Rectangles are laid out in canvas units
 * with y up while pixels count down from the window's top, so the expected y values are flipped.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/UiGroup.h"

namespace bb::test {

namespace {
// Each axis is compared with a small tolerance for float rounding. A failure is reported at these
// lines and not at the caller's, so the text in what is needed to tell which case failed.
void ExpectNear(glm::vec2 got, glm::vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}
}  // namespace

// For a match of m the scale is the width ratio to the power 1 - m times the height ratio to the
// power m. A 1080x1080 window has ratios 1 and 1080 / 1920 = 0.5625, so m = 0.5 gives sqrt(0.5625)
// = 0.75, where a linear blend would give about 0.78.
TEST(CanvasScale, MatchesWidthHeightOrABlendOnALogScale) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{540, 960}, 0.0f, 0.5f},  // same aspect as the reference: every match agrees
        {{540, 960}, 1.0f, 0.5f},         {{1080, 1080}, 0.0f, 1.0f},  // square window, matching width
        {{1080, 1080}, 1.0f, 0.5625f},                                 // matching height: 1080 / 1920
        {{1080, 1080}, 0.5f, 0.75f},                                   // geometric mean of 1 and 0.5625
        {{720, 1280}, 0.5f, 2.0f / 3.0f}, {{0, 960}, 0.5f, 1.0f},      // a window not yet sized keeps the layout finite
    };
    Canvas c;
    for (const Case& k : cases) {
        c.matchWidthOrHeight = k.match;
        EXPECT_NEAR(c.ScaleFor(k.screen), k.scale, 1e-5f) << k.screen.x << "x" << k.screen.y << " m=" << k.match;
    }
    // At match 0 the square window has scale 1, so the canvas is 1080 units high and not the
    // reference's 1920.
    c.matchWidthOrHeight = 0.0f;
    ExpectNear(c.SizeFor({1080, 1080}), {1080, 1080}, "size follows the matched side");
}

// The size is the anchor span times the parent's size plus sizeDelta, and the pivot lands on the
// anchor point plus the position. In the margins case the width is 1000 - 40 = 960 about a centre
// of 600, so the left edge is 600 - 480 = 120.
TEST(UiRectLayout, AnchorsPivotPositionAndSizeDelta) {
    // A corner away from zero and unequal sides expose a layout that drops the parent's origin or
    // mixes up the axes.
    const UiArea parent{{100, 200}, {1000, 2000}};
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, pos, sizeDelta;
        glm::vec2 min, size;
    };
    const Case cases[] = {
        {"centred point anchor", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {550, 1175}, {100, 50}},
        {"moved from the anchor", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {-245, 30}, {100, 50}, {305, 1205}, {100, 50}},
        {"bottom-left anchor, pivot at corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {110, 220}, {100, 50}},
        {"top-right anchor, pivot at corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {990, 2130}, {100, 50}},
        {"full stretch", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 200}, {1000, 2000}},
        {"stretch with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -100}, {120, 250}, {960, 1900}},
        {"horizontal stretch, bottom strip", {0, 0}, {1, 0}, {.5f, 0}, {0, 30}, {0, 80}, {100, 230}, {1000, 80}},
        {"fill to 30 percent", {0, 0}, {.3f, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 200}, {300, 2000}},
    };
    for (const Case& k : cases) {
        UiRect r;
        r.anchorMin = k.anchorMin;
        r.anchorMax = k.anchorMax;
        r.pivot = k.pivot;
        r.anchoredPosition = k.pos;
        r.sizeDelta = k.sizeDelta;
        const UiArea a = r.Layout(parent);
        ExpectNear(a.min, k.min, k.what);
        ExpectNear(a.size, k.size, k.what);
    }
}

using UiLayoutFrame = UiFixture;

TEST_F(UiLayoutFrame, CanvasUnitsMapToWindowPixelsWithYDown) {
    // A 200x100 box anchored to the canvas's top-right corner, 20 units in from each edge.
    UiRect& corner = Rect("corner", nullptr, {-20, -20}, {200, 100}, {1, 1}, {1, 1});
    // A rectangle alone draws nothing; the image supplies the single quad counted below.
    UiImage& img = corner.Object().AddComponent<UiImage>();
    img.color = {1, 0, 0, 1};
    Frame();
    glm::vec2 min, max;
    ASSERT_TRUE(Ui().PixelRect(corner.Object(), min, max));
    // Canvas is 1080x1920 at half a pixel per unit: right edge 1060 -> 530 px, top 1900 -> 10 px.
    ExpectNear(min, {430, 10}, "top-left");
    ExpectNear(max, {530, 60}, "bottom-right");
    ASSERT_EQ(EngineUiDrawList().quads.size(), 1u);
    // The draw list holds the same window pixels that PixelRect reports, along with the window
    // size they refer to.
    ExpectNear(EngineUiDrawList().quads[0].min, {430, 10}, "quad");
    EXPECT_EQ(EngineUiDrawList().screenSize, glm::ivec2(540, 960));
}

TEST_F(UiLayoutFrame, ChildrenLayOutInTheirParentAndFollowTheWindowSize) {
    UiRect& panel = Rect("panel", nullptr, {0, 0}, {400, 400}, {0, 0}, {0, 0});
    UiRect& child = Rect("child", &panel.Object(), {0, 0}, {0, 0}, {0, 0}, {0, 0});
    // Position and sizeDelta are zero, so the child covers exactly the span between its anchors.
    child.SetAnchors({0.5f, 0.5f}, {1, 1});
    Frame();
    glm::vec2 min, max;
    ASSERT_TRUE(Ui().PixelRect(child.Object(), min, max));
    // Upper-right quarter of a 400-unit panel in the bottom-left corner: units 200..400.
    ExpectNear(min, {100, 960 - 200}, "child min");
    ExpectNear(max, {200, 960 - 100}, "child max");
    ExpectNear(child.Size(), {200, 200}, "size read back in canvas units");

    // A window twice as large keeps the canvas in units and doubles the pixels.
    input->SetScreenSize(1080, 1920);
    Frame();
    ASSERT_TRUE(Ui().PixelRect(child.Object(), min, max));
    ExpectNear(min, {200, 1920 - 400}, "child min after resize");
}

TEST_F(UiLayoutFrame, LocalScaleScalesTheDrawnRectAboutItsPivot) {
    UiRect& box = Rect("box", nullptr, {0, 0}, {200, 100}, {0.5f, 0.5f}, {0, 0});
    box.Object().AddComponent<UiImage>();
    UiRect& inner = Rect("inner", &box.Object(), {0, 0}, {0, 0});
    inner.Stretch();
    // 200x100 units doubled are 400x200, or 200x100 pixels at half a pixel per unit.
    box.GetTransform().SetLocalScale({2, 2, 1});
    Frame();
    glm::vec2 min, max;
    ASSERT_TRUE(Ui().PixelRect(box.Object(), min, max));
    // Pivot at the bottom-left corner, the canvas centre (270, 480 px): it grows up and right.
    ExpectNear(min, {270, 380}, "scaled min");
    ExpectNear(max, {470, 480}, "scaled max");
    ASSERT_TRUE(Ui().PixelRect(inner.Object(), min, max));
    ExpectNear(max, {470, 480}, "a stretched child scales with it");
}

TEST_F(UiLayoutFrame, GroupOpacityMultipliesDownAndHidesAtZero) {
    SceneObject& panel = Rect("panel", nullptr, {0, 0}, {400, 400}).Object();
    UiGroup& outer = panel.AddComponent<UiGroup>();
    SceneObject& sub = Rect("sub", &panel, {0, 0}, {400, 400}).Object();
    UiGroup& inner = sub.AddComponent<UiGroup>();
    Image("img", &sub, {0, 0}, {100, 100}, {1, 1, 1, 0.8f});
    outer.SetAlpha(0.5f);
    inner.SetAlpha(2.0f);  // kept at 1
    Frame();
    ASSERT_EQ(EngineUiDrawList().quads.size(), 1u);
    // 0.8 * 0.5 * 1 = 0.4; if the inner group's 2 were not clamped, this would read 0.8.
    EXPECT_NEAR(EngineUiDrawList().quads[0].color.a, 0.4f, 1e-6f);
    outer.SetAlpha(0.0f);
    Frame();
    // At zero opacity the image yields no quad at all, rather than one with a clear colour.
    EXPECT_TRUE(EngineUiDrawList().quads.empty());
}

}  // namespace bb::test
