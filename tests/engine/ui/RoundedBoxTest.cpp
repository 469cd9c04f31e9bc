#include <algorithm>
#include <vector>

#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRoundedBox.h"
#include "tests/engine/ui/UiFixture.h"

namespace bb::test {
namespace {

// One canvas unit is half a window pixel here (UiFixture).
class RoundedBoxes : public UiFixture {
protected:
    UiRoundedBox& Box(glm::vec2 size) {
        UiRect& r = Rect("Box", nullptr, {0, 0}, size);
        return r.Object().AddComponent<UiRoundedBox>();
    }
    static std::vector<UiQuad> Quads() { return EngineUiDrawList().quads; }
    static glm::vec2 Min(const std::vector<UiQuad>& q, size_t from, size_t n) {
        glm::vec2 m(1e9f);
        for (size_t i = from; i < from + n; ++i) m = glm::min(m, q[i].min);
        return m;
    }
    static glm::vec2 Max(const std::vector<UiQuad>& q, size_t from, size_t n) {
        glm::vec2 m(-1e9f);
        for (size_t i = from; i < from + n; ++i) m = glm::max(m, q[i].max);
        return m;
    }
};

// The box is cut in nine: corners of the radius, the edges and middle
// stretched; a radius beyond half the shorter side is held to it, and the
// pieces that would have no size are left out.
TEST_F(RoundedBoxes, CornersAreTheRadiusHeldToHalfTheShorterSide) {
    const struct {
        float radius;
        float corner;  // window pixels
        size_t quads;
    } cases[] = {{40, 20, 9}, {1000, 50, 6}, {0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        ResetContext();
        SetUp();
        Box({400, 200}).radius = c.radius;  // 200 x 100 pixels round the window's centre
        Frame();
        const std::vector<UiQuad> q = Quads();
        ASSERT_EQ(q.size(), c.quads);
        EXPECT_EQ(Min(q, 0, q.size()), glm::vec2(170, 430));
        EXPECT_EQ(Max(q, 0, q.size()), glm::vec2(370, 530));
        EXPECT_FLOAT_EQ(q.front().max.x - q.front().min.x, c.quads == 1 ? 200.0f : c.corner);
        for (const UiQuad& p : q) {
            EXPECT_LT(p.min.x, p.max.x);
            EXPECT_LT(p.min.y, p.max.y);
            ASSERT_NE(p.texture, nullptr);
        }
        // The disc's picture is clear outside its circle and solid at its centre.
        const UiTexture& t = *q.front().texture;
        const std::vector<uint8_t>& px = t.Pixels();
        EXPECT_EQ(px[3], 0) << "the corner's outermost texel";
        EXPECT_EQ(px[(size_t(t.height / 2) * size_t(t.width) + size_t(t.width / 2)) * 4 + 3], 255);
    }
}

// Drawn bottom up: the shadow moved down and blurred wider, then the edge
// over the whole rectangle, darker than the face by default, then the face,
// which stands the edge's depth above the bottom; a group's fade reaches all.
TEST_F(RoundedBoxes, ShadowUnderEdgeUnderFace) {
    UiRoundedBox& b = Box({400, 200});
    b.color = {0.2f, 0.8f, 0.4f, 1.0f};
    b.edgeDepth = 20;                 // 10 pixels
    b.shadowColor = {0, 0, 0, 0.5f};  // moved 8 pixels down, blurred over 6
    b.shadowOffset = {0, -16};
    b.shadowBlur = 12;
    b.Object().AddComponent<UiGroup>().SetAlpha(0.5f);
    Frame();
    const std::vector<UiQuad> q = Quads();
    ASSERT_EQ(q.size(), 27u);
    EXPECT_EQ(Min(q, 0, 9), glm::vec2(167, 435));
    EXPECT_EQ(Max(q, 0, 9), glm::vec2(373, 541));
    EXPECT_FLOAT_EQ(q[0].color.a, 0.25f);
    EXPECT_EQ(Min(q, 9, 9), glm::vec2(170, 430));
    EXPECT_EQ(Max(q, 9, 9), glm::vec2(370, 530));
    EXPECT_LT(q[9].color.g, b.color.g);
    EXPECT_FLOAT_EQ(q[9].color.a, 0.5f);
    EXPECT_EQ(Min(q, 18, 9), glm::vec2(170, 430));
    EXPECT_EQ(Max(q, 18, 9), glm::vec2(370, 520));
    EXPECT_EQ(q[18].color, glm::vec4(0.2f, 0.8f, 0.4f, 0.5f));
    EXPECT_NE(q[0].texture, q[18].texture) << "the shadow draws from the soft disc";
}

}  // namespace
}  // namespace bb::test
