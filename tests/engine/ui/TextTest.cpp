/*
 * Checks how text becomes quads: parsing sprite tags into runs, then drawing labels on the canvas
 * and text in the world. Apart from the parser test, these build objects through the fixture, run
 * a frame and read the draw list that frame left behind. Settings changed on a label therefore
 * show only after another Frame(). Warnings are counted with a LogCapture made before the frames
 * that should raise them.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/runtime/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/WorldText.h"

namespace bb::test {

TEST(RichTextParse, SplitsSpriteTagsAndKeepsEverythingElse) {
    using K = TextRun::Kind;
    // A sprite run has empty text and its index; a text run has its text and index -1, so the
    // comparison below covers both fields for either kind.
    const TextRun coin{K::Sprite, "", 0};
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        {"<sprite=0> 17", {coin, {K::Text, " 17", -1}}},
        {"a<sprite=12>b", {{K::Text, "a", -1}, {K::Sprite, "", 12}, {K::Text, "b", -1}}},
        {"<sprite=0><sprite=1>", {coin, {K::Sprite, "", 1}}},
        {"<SPRITE=0>", {coin}},
        {"<sprite index=3>", {{K::Sprite, "", 3}}},
        {"<sprite=\"2\">", {{K::Sprite, "", 2}}},
        {"", {}},
        {"X 1.1", {{K::Text, "X 1.1", -1}}},
        // Not sprite tags: kept as they are written.
        {"<b>bold</b>", {{K::Text, "<b>bold</b>", -1}}},
        {"<sprite=>", {{K::Text, "<sprite=>", -1}}},
        {"<sprite=-1>", {{K::Text, "<sprite=-1>", -1}}},
        {"<sprite=0x>", {{K::Text, "<sprite=0x>", -1}}},
        {"<sprite=0", {{K::Text, "<sprite=0", -1}}},
        {"1 < 2 <sprite=0>", {{K::Text, "1 < 2 ", -1}, coin}},
        {"<<sprite=0>>", {{K::Text, "<", -1}, coin, {K::Text, ">", -1}}},
    };
    // The runs must match in number and order, so neighbouring plain text has to come back as one
    // run, as in "1 < 2 " before the coin.
    for (const Case& k : cases) EXPECT_EQ(ParseRichText(k.text), k.runs) << k.text;
}

using TextFrame = UiFixture;

TEST_F(TextFrame, AnOutlineDrawsEachLetterEightTimesUnderneathButNotTheIcons) {
    ASSERT_NE(Font::Default(), nullptr);
    UiRect& r = Rect("Points", nullptr, {0, 0}, {600, 100});
    TextLabel& label = r.Object().AddComponent<TextLabel>();
    label.fontSize = 60;
    label.color = {1, 1, 1, 1};
    label.outlineColor = {0, 0, 0, 0.5f};
    label.outlineWidth = 4;  // canvas units: 2 pixels at this canvas's half a pixel each
    label.SetText("<sprite=0> 17");
    Frame();
    // A copy of the list, so the Frame() calls further down cannot change the quads being
    // compared.
    const auto quads = EngineUiDrawList().quads;
    ASSERT_EQ(quads.size(), 2u * 8 + 3) << "eight outline copies of the two digits, then the icon and digits";
    // The sixteen outline quads come first, then the icon at 16, which puts the first digit's fill
    // at 17.
    const UiQuad& fill = quads[16 + 1];  // the first digit's own quad
    for (int i = 0; i < 16; ++i) {
        // The outline keeps its own colour and half alpha, not the label's white.
        EXPECT_EQ(quads[size_t(i)].color, label.outlineColor);
        EXPECT_NE(quads[size_t(i)].texture, SpriteSet::CoinIcon().texture);
    }
    // The copies of the first digit sit round it, two pixels away.
    for (int i = 0; i < 16; i += 2) {
        // Even indices are the first digit's copies and odd ones the second's, as each copy draws
        // both digits before the next begins. The shift is measured from the fill, so its length
        // is the outline width in pixels whatever the direction.
        const glm::vec2 shift = quads[size_t(i)].min - fill.min;
        EXPECT_NEAR(glm::length(shift), 2.0f, 1e-3f) << i;
        EXPECT_EQ(quads[size_t(i)].max - quads[size_t(i)].min, fill.max - fill.min);
    }
    // No width or a clear colour: no outline.
    for (auto [width, alpha] : {std::pair{0.0f, 1.0f}, std::pair{4.0f, 0.0f}}) {
        label.outlineWidth = width;
        label.outlineColor.a = alpha;
        Frame();
        // Only the icon and two digit fills are left, 3 quads instead of 19.
        EXPECT_EQ(EngineUiDrawList().quads.size(), 3u);
    }
}

// A label draws with its own font when it names one, else its canvas's, else the default.
TEST_F(TextFrame, ALabelsFontIsItsOwnThenItsCanvassThenTheDefault) {
    // Each row moves the choice one step along: nothing named, then only the canvas, then both,
    // where the label's font must win.
    const struct {
        const char* canvasFont;
        const char* labelFont;
        const char* drawn;
    } cases[] = {{"", "", "fonts/DejaVuSans.ttf"},
                 {"fonts/Comfortaa-Bold.ttf", "", "fonts/Comfortaa-Bold.ttf"},
                 {"fonts/Comfortaa-Bold.ttf", "fonts/DejaVuSans.ttf", "fonts/DejaVuSans.ttf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.canvasFont) + " / " + c.labelFont);
        // Each case needs an empty world, or the labels of earlier cases would add their quads.
        // SetUp() also points canvas at the new one before its font is set.
        ResetContext();
        SetUp();
        canvas->font = c.canvasFont;
        TextLabel& label = Rect("Label", nullptr, {0, 0}, {600, 100}).Object().AddComponent<TextLabel>();
        label.fontSize = 36;  // 18 pixels
        label.fontPath = c.labelFont;
        label.SetText("A");
        Frame();
        const std::shared_ptr<Font> want = Font::FromContent(c.drawn);
        ASSERT_NE(want, nullptr);
        ASSERT_EQ(EngineUiDrawList().quads.size(), 1u);
        // Compares pointers, so the label must draw from the very atlas the wanted font holds for
        // 18 pixels, not merely a similar one.
        EXPECT_EQ(EngineUiDrawList().quads[0].texture, want->FaceFor(18.0f).atlas);
    }
}

TEST_F(TextFrame, ALabelDrawsTheCoinIconInlineBeforeItsDigits) {
    ASSERT_NE(Font::Default(), nullptr) << "the text font ships in content/fonts";
    UiRect& r = Rect("Coins", nullptr, {0, 0}, {600, 100});
    TextLabel& label = r.Object().AddComponent<TextLabel>();
    label.fontSize = 60;
    label.color = {0, 0, 1, 1};
    label.SetText("<sprite=0> 17");
    Frame();
    const auto& quads = EngineUiDrawList().quads;
    ASSERT_EQ(quads.size(), 3u) << "the icon and two digits (a space draws nothing)";
    EXPECT_EQ(quads[0].texture, SpriteSet::CoinIcon().texture);
    EXPECT_EQ(quads[0].color, glm::vec4(1, 1, 1, 1)) << "sprites are not tinted";
    EXPECT_EQ(quads[1].color, label.color);
    EXPECT_LT(quads[0].max.x, quads[1].min.x) << "the icon comes first";
    // Neighbouring digits may overlap by less than a pixel, as a quad can reach a little past its
    // glyph's advance.
    EXPECT_LT(quads[1].max.x, quads[2].min.x + 1.0f);
    // 60 canvas units at half a pixel each: an icon 30 pixels tall.
    EXPECT_NEAR(quads[0].max.y - quads[0].min.y, 30.0f, 0.01f);
    // Left-aligned and vertically centred in the box (x from 270 - 150 px).
    EXPECT_NEAR(quads[0].min.x, 120.0f, 0.01f);
    // The box is 100 units high, 50 pixels, so it spans 25 either side of the window's middle at
    // 480.
    EXPECT_GT(quads[0].min.y, 480.0f - 25.0f);
    EXPECT_LT(quads[0].max.y, 480.0f + 25.0f);
}

// Two frames run but one warning is expected, so a missing sprite must not be reported on every
// frame. The digit after it still draws.
TEST_F(TextFrame, AnUnknownSpriteIsSkippedWithOneWarning) {
    TextLabel& label = Rect("L", nullptr, {0, 0}, {600, 100}).Object().AddComponent<TextLabel>();
    label.SetText("<sprite=4>1");
    LogCapture log;
    Frame();
    Frame();
    EXPECT_EQ(EngineUiDrawList().quads.size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "sprite 4")) << "names the index";
}

// A headless run draws nothing: its list stays empty, but everything else the
// UI does in a frame (clicks, rectangles, text warnings) is the same.
TEST_F(TextFrame, AListNothingDrawsGetsNoQuadsButLaysOutWarnsAndTakesClicksTheSame) {
    Image("Button", nullptr, {0, 0}, {200, 100});
    TextLabel& label = Rect("L", nullptr, {0, 400}, {600, 100}).Object().AddComponent<TextLabel>();
    label.SetText("<sprite=4>1");
    WorldText& world = EngineWorld().CreateObject("Block").AddComponent<WorldText>();
    world.SetText("X 1.1");
    LogCapture log;
    // Set before the first frame, so no quads from an earlier one can be left in the list.
    EngineUiDrawList().drawn = false;
    Frame();
    EXPECT_TRUE(EngineUiDrawList().quads.empty());
    EXPECT_TRUE(EngineUiDrawList().worldQuads.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "the label still lays out and finds the missing sprite";
    ASSERT_NE(Ui().HitTest({270, 480}), nullptr);
    EXPECT_EQ(Ui().HitTest({270, 480})->Name(), "Button");
    glm::vec2 min, max;
    ASSERT_TRUE(Ui().PixelRect(label.Object(), min, max));
    // Canvas y goes up while pixel y goes down: 400 units up is 200 pixels above 480, so the
    // centre is 280 and the 50 pixel height spans 255 to 305.
    EXPECT_EQ(min, glm::vec2(120, 255));
    EXPECT_EQ(max, glm::vec2(420, 305));

    // A label whose set changes is checked again against the new one.
    TextLabel& coins = Rect("Coins", nullptr, {0, -400}, {600, 100}).Object().AddComponent<TextLabel>();
    coins.SetText("<sprite=0> 5");
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "the default set holds the coin";
    // An empty set has no sprite 0, so the same text that was fine a frame ago must now warn once.
    coins.spriteSet = std::make_shared<SpriteSet>();
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "text label Coins asks for sprite 0"));
    // Without a set of its own the label goes back to the default one, which is why the coin draws
    // below.
    coins.spriteSet = nullptr;

    EngineUiDrawList().drawn = true;
    Frame();
    EXPECT_EQ(EngineUiDrawList().quads.size(), 4u) << "the button, the first label's digit, the coin and the 5";
    // "X 1.1" gives four quads, as its space draws nothing.
    EXPECT_EQ(EngineUiDrawList().worldQuads.size(), 4u);
    // Turning drawing on must not repeat the warning already given for sprite 4.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(TextFrame, WorldTextIsCentredOnItsObjectInWorldUnits) {
    SceneObject& block = EngineWorld().CreateObject("Block");
    block.GetTransform().SetPosition({1, 2, 30});
    WorldText& t = block.AddComponent<WorldText>();
    t.fontSize = 2.0f;
    t.SetText("X 1.1");
    Frame();
    const auto& quads = EngineUiDrawList().worldQuads;
    ASSERT_EQ(quads.size(), 4u);
    // Start beyond any real offset, so the first quad replaces both; together they end as the
    // bounds of the whole text.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const UiWorldQuad& q : quads) {
        // Every quad carries the object's position as its anchor, and the letters are placed by
        // their offsets from it.
        EXPECT_EQ(q.anchor, glm::vec3(1, 2, 30));
        lo = glm::min(lo, q.offsetMin);
        hi = glm::max(hi, q.offsetMax);
    }
    // The two ends cancel out when the text is centred on the anchor.
    EXPECT_NEAR(lo.x + hi.x, 0.0f, 0.2f) << "centred across (by advance, so the ink may lean a little)";
    EXPECT_GT(hi.y - lo.y, 1.0f);
    EXPECT_LT(hi.y - lo.y, 2.01f) << "no taller than the font size";
    EXPECT_GT(hi.x - lo.x, 3.0f);
}

}  // namespace bb::test
