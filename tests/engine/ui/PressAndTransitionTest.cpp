#include "engine/ui/ButtonPress.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiTransition.h"
#include "tests/engine/ui/UiFixture.h"

namespace bb::test {
namespace {

constexpr glm::vec2 kCentre{270, 480};

class PressAndTransition : public UiFixture {
protected:
    UiButton& Button(SceneObject* parent = nullptr) {
        UiImage& img = Image("Button", parent, {0, 0}, {300, 200});
        UiButton& b = img.Object().AddComponent<UiButton>();
        b.onClick.AddListener(this, "count", [this] { ++clicks; });
        return b;
    }
    static float ScaleOf(const Component& c) { return c.Object().GetTransform().LocalScale().x; }
    int clicks = 0;
};

// Held, the button sinks to its pressed size; let go, it springs back past
// its size a little and settles; the click still lands.
TEST_F(PressAndTransition, AHeldButtonSinksAndSpringsBackWhenLetGo) {
    UiButton& b = Button();
    ButtonPress& p = b.Object().AddComponent<ButtonPress>();
    Frame();
    PointerAt(kCentre);
    input->next.buttons[0] = true;
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(b.Held());
    EXPECT_NEAR(ScaleOf(p), p.pressedScale, 0.01f);
    input->next.buttons[0] = false;
    float most = 0.0f;
    for (int i = 0; i < 40; ++i) {
        Frame();
        most = std::max(most, ScaleOf(p));
    }
    EXPECT_FALSE(b.Held());
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(most, 1.0f) << "a bounce past its size";
    EXPECT_NEAR(ScaleOf(p), 1.0f, 0.01f);
}

// A click without a pointer (keys, a pad, a bot) dips the button and lets it come back.
TEST_F(PressAndTransition, AClickWithoutAPointerStillShows) {
    UiButton& b = Button();
    ButtonPress& p = b.Object().AddComponent<ButtonPress>();
    Frame();
    b.Click();
    float least = 1.0f;
    for (int i = 0; i < 40; ++i) {
        Frame();
        least = std::min(least, ScaleOf(p));
    }
    EXPECT_LT(least, 0.97f);
    EXPECT_NEAR(ScaleOf(p), 1.0f, 0.01f);
}

// Each time it is shown a screen fades, grows and slides in, and ends where
// and as it was authored; it takes clicks from its second frame on.
TEST_F(PressAndTransition, AScreenComesInEachTimeItIsShownAndTakesClicksAtOnce) {
    UiRect& screen = Rect("Screen", nullptr, {0, 0}, {1080, 1920});
    const UiGroup* group = &screen.Object().AddComponent<UiGroup>();
    UiTransition& t = screen.Object().AddComponent<UiTransition>();
    t.fromOffset = {0, -200};
    UiButton& b = Button(&screen.Object());
    for (int shown = 0; shown < 2; ++shown) {
        SCOPED_TRACE(shown);
        screen.Object().SetActive(false);
        Frame();
        screen.Object().SetActive(true);
        EXPECT_EQ(group->Alpha(), 0.0f);
        Frame();
        EXPECT_GT(group->Alpha(), 0.0f);
        EXPECT_LT(ScaleOf(t), 1.0f);
        EXPECT_LT(screen.anchoredPosition.y, 0.0f);
        // Pressed where it shows now, on its way in.
        glm::vec2 min, max;
        ASSERT_TRUE(Ui().PixelRect(b.Object(), min, max));
        const int before = clicks;
        Click((min + max) * 0.5f);
        EXPECT_EQ(clicks, before + 1) << "a screen coming in does not hold the player up";
        for (int i = 0; i < 30; ++i) Frame();
        EXPECT_EQ(t.Progress(), 1.0f);
        EXPECT_EQ(group->Alpha(), 1.0f);
        EXPECT_EQ(ScaleOf(t), 1.0f);
        EXPECT_EQ(screen.anchoredPosition, glm::vec2(0, 0));
    }
}

}  // namespace
}  // namespace bb::test
