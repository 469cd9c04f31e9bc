#include <gtest/gtest.h>

#include <map>

#include <functional>
#include <regex>

#include "UiFixture.h"
#include "engine/core/objects/World.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"

namespace bb::test {

// Pixel centres of the test layout: the canvas centre is (270, 480).
constexpr glm::vec2 kCentre{270, 480};

using UiClicks = UiFixture;

TEST_F(UiClicks, TheTopmostVisibleActiveTargetIsHit) {
    UiImage& back = Image("back", nullptr, {0, 0}, {400, 400});
    UiImage& front = Image("front", nullptr, {0, 0}, {200, 200});
    UiImage& label = Image("label", nullptr, {0, 0}, {100, 100});
    label.raycastTarget = false;  // drawn on top, but lets clicks through
    Frame();
    EXPECT_EQ(Ui().HitTest(kCentre), &front.Object()) << "later siblings draw on top";
    // The test canvas shows one unit as half a pixel. The front box of 200 units reaches 50 pixels
    // from the centre and the back one of 400 reaches 100, so an offset of 80 lands on the back
    // box alone.
    EXPECT_EQ(Ui().HitTest(kCentre + glm::vec2(80, 0)), &back.Object()) << "outside the front box";
    EXPECT_EQ(Ui().HitTest({5, 5}), nullptr);

    struct Case {
        const char* what;
        std::function<void()> hideFront;
        std::function<void()> undo;
    };
    // The group sits on the front object, so its opacity and blocking apply to that image and
    // leave the back one alone.
    UiGroup& group = front.Object().AddComponent<UiGroup>();
    const Case cases[] = {
        {"inactive object", [&] { front.Object().SetActive(false); }, [&] { front.Object().SetActive(true); }},
        {"disabled image", [&] { front.SetEnabled(false); }, [&] { front.SetEnabled(true); }},
        {"group at opacity 0", [&] { group.SetAlpha(0); }, [&] { group.SetAlpha(1); }},
        {"group not blocking", [&] { group.blocksClicks = false; }, [&] { group.blocksClicks = true; }},
        {"hidden canvas", [&] { canvasObject->SetActive(false); }, [&] { canvasObject->SetActive(true); }},
    };
    // Each way of hiding is undone and checked again before the next, so one case can't hide the
    // effect of another.
    for (const Case& k : cases) {
        k.hideFront();
        Frame();
        // Both images hang under the canvas, so hiding it leaves nothing to hit; the other cases
        // uncover the back image.
        SceneObject* want = std::string(k.what) == "hidden canvas" ? nullptr : &back.Object();
        EXPECT_EQ(Ui().HitTest(kCentre), want) << k.what;
        k.undo();
        Frame();
        EXPECT_EQ(Ui().HitTest(kCentre), &front.Object()) << k.what << " undone";
    }
}

TEST_F(UiClicks, LaterCanvasesAreOnTop) {
    Image("low", nullptr, {0, 0}, {400, 400});
    SceneObject& overlay = EngineWorld().CreateObject("Overlay");
    overlay.AddComponent<Canvas>().sortOrder = 5;
    canvas->sortOrder = 10;
    Frame();
    EXPECT_EQ(Ui().HitTest(kCentre)->Name(), "low");
}

TEST_F(UiClicks, AButtonFiresOnReleaseOverItself) {
    UiImage& img = Image("Start", nullptr, {0, 0}, {200, 200});
    UiButton& button = img.Object().AddComponent<UiButton>();
    // A label child on top: the click goes up to the button.
    SceneObject& text = Rect("Text", &img.Object(), {0, 0}, {200, 200}).Object();
    // Made a click target on purpose: the label covers the whole button and takes the hit, so the
    // click has to find its way up to the parent.
    text.AddComponent<TextLabel>().raycastTarget = true;
    int clicks = 0;
    button.onClick.AddListener(this, "count", [&] { ++clicks; });
    Frame();

    Press(kCentre);
    EXPECT_EQ(clicks, 0) << "nothing on press";
    Release(kCentre);
    EXPECT_EQ(clicks, 1);

    // A click needs both ends on the button. Leaving before the release or arriving after the
    // press must not count.
    Press(kCentre);
    Release({5, 5});
    EXPECT_EQ(clicks, 1) << "dragged off before release";

    Press({5, 5});
    Release(kCentre);
    EXPECT_EQ(clicks, 1) << "pressed elsewhere";

    button.interactable = false;
    Click(kCentre);
    EXPECT_EQ(clicks, 1) << "not interactable";
    button.interactable = true;

    // A touch that begins and ends on the button clicks as well.
    PointerAt(kCentre);
    // One frame with the flag set and one with it cleared give the touch its begin and its end.
    input->next.touching = true;
    Frame();
    input->next.touching = false;
    Frame();
    // One mouse click from the start of the test plus this touch; the attempts between them added
    // nothing.
    EXPECT_EQ(clicks, 2) << "touch";
}

// Shows its target in the frame step of a press, before the UI reads the
// pointer: a "tap to start" that brings up the next screen.
struct ShowOnPress : Component {
    // Must be set before the first press, because OnFrame uses it without a check.
    SceneObject* target = nullptr;
    void OnFrame() override {
        if (EngineInput().MouseButtonPressed(0)) target->SetActive(true);
    }
};

TEST_F(UiClicks, TheTapThatShowsAButtonDoesNotPressIt) {
    UiImage& img = Image("Lose", nullptr, {0, 0}, {200, 200});
    UiButton& button = img.Object().AddComponent<UiButton>();
    int clicks = 0;
    button.onClick.AddListener(this, "count", [&] { ++clicks; });
    img.Object().SetActive(false);
    // The component lives on an object of its own that stays active, since the button's object is
    // switched off when the press comes.
    EngineWorld().CreateObject("Tap").AddComponent<ShowOnPress>().target = &img.Object();
    Frame();

    // Press already accounts for one frame, so a count of 1 adds none and 6 adds five more. In
    // both cases the button is on screen by the time of the release, yet the press began without
    // it.
    for (const int heldFrames : {1, 6}) {  // a quick click and a slow one
        img.Object().SetActive(false);
        Frame();
        Press(kCentre);
        for (int i = 1; i < heldFrames; ++i) Frame();
        Release(kCentre);
        EXPECT_TRUE(img.Object().ActiveSelf());
        EXPECT_EQ(clicks, 0) << heldFrames << " frames held";
    }
    // Once on screen it takes the next click.
    Click(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiClicks, ClickListenersRunAuthoredFirstAndRuntimeOnesCanBeRemoved) {
    UiButton& button = Image("b", nullptr, {0, 0}, {200, 200}).Object().AddComponent<UiButton>();
    std::string order;
    button.onClick.AddAuthored(nullptr, "authored", [&] { order += "a"; });
    button.onClick.AddListener(this, "code", [&] { order += "c"; });
    button.Click();
    EXPECT_EQ(order, "ac");
    // Removes the runtime listener only, so the next click adds a single "a" to "ac".
    button.onClick.RemoveAllListeners();
    button.Click();
    EXPECT_EQ(order, "aca") << "authored listeners stay";

    // A copy keeps what content authored, never what code added to the original.
    button.onClick.AddListener(this, "code", [&] { order += "c"; });
    SceneObject& copy = EngineWorld().Clone(button.Object(), canvasObject);
    // The copied listener still refers to this same string, so it is emptied to show what the copy
    // alone adds.
    order.clear();
    copy.GetComponent<UiButton>()->Click();
    EXPECT_EQ(order, "a");
}

TEST_F(UiClicks, PressesAreTracedWithTheButtonsName) {
    UiButton& button = Image("StartButton", nullptr, {0, 0}, {200, 200}).Object().AddComponent<UiButton>();
    button.onClick.AddListener(this, "hide", [&] { button.Object().SetActive(false); });
    // Tracing starts before the first frame so that the canvas appearing is part of the trace.
    StartTrace();
    Frame();
    Click(kCentre);
    // The listener hides the button during the click; one more frame lets that change reach the
    // trace.
    Frame();
    const std::string trace = TraceText();
    EXPECT_NE(trace.find(R"("kind":"ui","op":"shown","object":"Canvas")"), std::string::npos) << trace;
    EXPECT_NE(trace.find(R"("op":"pressed","object":"StartButton")"), std::string::npos) << trace;
    EXPECT_NE(trace.find(R"("op":"hidden","object":"StartButton")"), std::string::npos) << trace;
}

TEST_F(UiClicks, ShownAndHiddenNameOnlyTheTopOfWhatChanged) {
    SceneObject& home = Rect("HomeScreen", nullptr, {0, 0}, {100, 100}).Object();
    Rect("LevelLabel", &home, {0, 0}, {10, 10});
    SceneObject& game = Rect("InGameScreen", nullptr, {0, 0}, {100, 100}).Object();
    SceneObject& points = Rect("Points", &game, {0, 0}, {10, 10}).Object();
    // The first appearance of both screens happens before tracing starts and so stays out of the
    // expected text.
    Frame();
    StartTrace();
    home.SetActive(false);
    game.SetActive(false);
    Frame();
    points.SetActive(false);  // under a hidden screen: nothing to see
    Frame();
    // Points and its screen come back before the same frame, so the screen alone is reported and
    // Points arrives as part of it.
    points.SetActive(true);
    game.SetActive(true);
    Frame();
    const std::string trace = TraceText();
    // A dot does not match a line break in this regex syntax, so each ".*" stays within one line
    // and the three events must follow each other directly, in this order.
    const std::string expected = R"("op":"hidden","object":"HomeScreen"})"
                                 "\n"
                                 R"(.*"op":"hidden","object":"InGameScreen"})"
                                 "\n"
                                 R"(.*"op":"shown","object":"InGameScreen"})"
                                 "\n";
    EXPECT_TRUE(std::regex_search(trace, std::regex(expected))) << trace;
    EXPECT_EQ(trace.find("LevelLabel"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("Points"), std::string::npos) << trace;
}

// A screen switched off takes its rectangles with it until it comes back, and
// only the screen is reported, however many objects it holds.
TEST_F(UiClicks, AScreenSwitchedOffHasNoRectanglesAndComesBackAsOne) {
    SceneObject& screen = EngineWorld().CreateObject("Screen");
    Canvas& second = screen.AddComponent<Canvas>();
    std::vector<SceneObject*> rows;
    for (int i = 0; i < 100; ++i) {
        SceneObject& row = EngineWorld().CreateObject("Row" + std::to_string(i), &screen);
        UiRect& r = row.AddComponent<UiRect>();
        r.anchoredPosition = {0, float(i)};
        rows.push_back(&row);
    }
    glm::vec2 min, max;
    Frame();
    ASSERT_TRUE(Ui().PixelRect(*rows[7], min, max));
    StartTrace();
    // Switches off the canvas component, not its object; the rows beneath must lose their
    // rectangles all the same.
    second.SetEnabled(false);
    Frame();
    EXPECT_FALSE(Ui().PixelRect(*rows[7], min, max)) << "not laid out this frame";
    EXPECT_FALSE(Ui().PixelRect(screen, min, max));
    // A second frame in the hidden state must not report the screen as hidden again.
    Frame();
    second.SetEnabled(true);
    Frame();
    ASSERT_TRUE(Ui().PixelRect(*rows[7], min, max));
    // At half a pixel per unit, 7 units up is 3.5 pixels, which puts the row's centre at (270,
    // 476.5). The default row is 50 pixels square, so its corner lies 25 less each way: (245,
    // 451.5).
    EXPECT_EQ(min, glm::vec2(245, 451.5f)) << "the row seven units above the centre";
    const std::string trace = TraceText();
    const std::string expected = R"("op":"hidden","object":"Screen"})"
                                 "\n"
                                 R"(.*"op":"shown","object":"Screen"})"
                                 "\n$";
    EXPECT_TRUE(std::regex_search(trace, std::regex(expected))) << trace;
    EXPECT_EQ(trace.find("Row"), std::string::npos) << trace;
}

// Without a pointer (a gamepad's d-pad and A, or the arrow keys and Return):
// the first press focuses the button nearest the lower middle, Down and Up
// step through the buttons on screen top to bottom (wrapping, passing over one
// covered by a panel), Return presses the focused one, and the focus is framed.
TEST_F(UiClicks, KeysMoveAFocusAndPressTheFocusedButton) {
    std::map<std::string, int> clicks;
    const auto button = [&](const char* name, glm::vec2 pos) -> UiButton& {
        UiButton& b = Image(name, nullptr, pos, {400, 120}).Object().AddComponent<UiButton>();
        b.onClick.AddListener(this, name, [&clicks, name] { ++clicks[name]; });
        return b;
    };
    button("Top", {0, 500});
    const UiButton& middle = button("Middle", {0, 0});
    button("Start", {0, -500});  // the lower middle: where a screen's main button sits
    UiImage& cover = Image("Panel", nullptr, {0, 0}, {1080, 300});  // covers Middle
    const auto key = [&](Key k) {
        input->next.keys.set(size_t(k));
        Frame();
        input->next.keys.reset(size_t(k));
        Frame();
    };
    Frame();
    key(Key::Return);
    EXPECT_TRUE(clicks.empty()) << "the first press only focuses";
    key(Key::Return);
    EXPECT_EQ(clicks["Start"], 1);
    key(Key::Down);  // wraps from the bottom to the top
    key(Key::Return);
    EXPECT_EQ(clicks["Top"], 1);
    key(Key::Down);  // over the covered button
    key(Key::Return);
    EXPECT_EQ(clicks["Start"], 2);
    EXPECT_EQ(clicks["Middle"], 0);
    cover.Object().SetActive(false);
    key(Key::Up);
    key(Key::Return);
    EXPECT_EQ(clicks["Middle"], 1) << "uncovered, it takes its turn";
    // The frame: a thin outline round the focused button, its middle clear, drawn last.
    Frame();
    const UiDrawList& drawn = EngineUiDrawList();
    ASSERT_GE(drawn.quads.size(), 8u);
    const UiQuad* frame = &drawn.quads[drawn.quads.size() - 8];
    const UiQuad& topEdge = frame[1];
    EXPECT_LT(topEdge.max.y - topEdge.min.y, 10.0f);
    EXPECT_GE(topEdge.max.x - topEdge.min.x, 190.0f);
    glm::vec2 min, max;
    ASSERT_TRUE(Ui().PixelRect(middle.Object(), min, max));
    EXPECT_LT(frame[0].min.x, min.x);
    EXPECT_GT(frame[7].max.y, max.y);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(frame[i].max.x <= min.x + 10.0f || frame[i].min.x >= max.x - 10.0f ||
                    frame[i].max.y <= min.y + 10.0f || frame[i].min.y >= max.y - 10.0f)
            << "quad " << i << " covers the button's face";
}

}  // namespace bb::test
