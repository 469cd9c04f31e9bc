#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/render/RenderFixture.h"

namespace bb::test {
namespace {

UiQuad Solid(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    UiQuad q;
    q.min = min;
    q.max = max;
    q.color = color;
    return q;
}

TEST_F(RenderTest, ScreenQuadsCoverTheSceneInListOrder) {
    MakeCamera();
    SceneObject& box = EngineWorld().CreateObject("Box");
    box.GetTransform().SetLocalPosition({0, 0, 3});
    box.AddComponent<MeshRenderer>(Mesh::Box(glm::vec3(2.0f)), glm::vec4(0, 1, 0, 1));

    UiDrawList& list = EngineUiDrawList();
    list.screenSize = {540, 960};
    list.quads.push_back(Solid({100, 400}, {440, 560}, {1, 0, 0, 1}));  // over the box
    list.quads.push_back(Solid({200, 450}, {340, 510}, {0, 0, 1, 1}));  // later: on top of the red
    list.quads.push_back(Solid({0, 0}, {540, 100}, {1, 1, 1, 0.0f}));   // fully transparent
    auto texture = std::make_shared<UiTexture>();
    texture->width = 2;
    texture->height = 1;
    texture->pixels = {255, 0, 0, 255, 0, 0, 255, 255};  // red then blue
    UiQuad textured = Solid({0, 800}, {540, 900}, {1, 1, 1, 1});
    textured.texture = texture;
    list.quads.push_back(textured);
    // A plain quad after a textured one must not pick up the texture.
    list.quads.push_back(Solid({0, 900}, {540, 960}, {0, 1, 0, 1}));

    const Screenshot shot = Shoot();
    const struct {
        int x, y, channel;
    } cases[] = {
        {120, 420, 0},  // red quad over the green box
        {270, 480, 2},  // the blue quad drawn after it
        {20, 850, 0},   // left texel of the texture
        {520, 850, 2},  // right texel
        {20, 930, 1},   // plain green after the texture
    };
    for (const auto& c : cases) EXPECT_TRUE(Dominant(shot.Pixel(c.x, c.y), c.channel)) << c.x << "," << c.y;
    EXPECT_FALSE(Dominant(shot.Pixel(270, 50), 0)) << "a transparent quad must not show";

    // A changed texture (new version) is uploaded again.
    texture->pixels = {0, 255, 0, 255, 0, 255, 0, 255};
    texture->Touch();
    const Screenshot again = Shoot();
    EXPECT_TRUE(Dominant(again.Pixel(20, 850), 1));
}

TEST_F(RenderTest, WorldLabelsFaceTheCameraAndHideBehindThings) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 25, 0});
    const glm::vec3 open = cam.GetTransform().TransformPoint({-1.5f, 0, 10});
    const glm::vec3 hidden = cam.GetTransform().TransformPoint({1.5f, 0, 10});
    SceneObject& wall = EngineWorld().CreateObject("Wall");
    wall.GetTransform().SetPosition(cam.GetTransform().TransformPoint({1.5f, 0, 6}));
    wall.AddComponent<MeshRenderer>(Mesh::Box(glm::vec3(1.0f)), glm::vec4(0, 1, 0, 1));

    UiDrawList& list = EngineUiDrawList();
    for (const glm::vec3& at : {open, hidden}) {
        UiWorldQuad q;
        q.anchor = at;
        q.offsetMin = {-0.5f, -0.5f};
        q.offsetMax = {0.5f, 0.5f};
        q.color = {1, 0, 0, 1};
        list.worldQuads.push_back(q);
    }
    const Screenshot shot = Shoot();
    const glm::vec3 a = cam.WorldToScreen(open, ViewportSize());
    const glm::vec3 b = cam.WorldToScreen(hidden, ViewportSize());
    EXPECT_TRUE(Dominant(shot.Pixel(int(a.x), int(a.y)), 0));
    EXPECT_TRUE(Dominant(shot.Pixel(int(b.x), int(b.y)), 1)) << "the wall in front hides the label";
    // The label's corner offsets follow the camera's turned axes: 0.4 to the
    // camera's right of the open label is still on it.
    const glm::vec3 side = cam.WorldToScreen(open + cam.GetTransform().Right() * 0.4f, ViewportSize());
    EXPECT_TRUE(Dominant(shot.Pixel(int(side.x), int(side.y)), 0));
}

TEST_F(RenderTest, QuadsLaidOutForAnotherSizeStretchOntoTheViewport) {
    MakeCamera();
    UiDrawList& list = EngineUiDrawList();
    list.screenSize = {1080, 1920};                                 // twice the window
    list.quads.push_back(Solid({0, 0}, {540, 960}, {1, 0, 0, 1}));  // the top-left quarter
    const Screenshot shot = Shoot();
    EXPECT_TRUE(Dominant(shot.Pixel(260, 470), 0));
    EXPECT_FALSE(Dominant(shot.Pixel(280, 490), 0));
}

}  // namespace
}  // namespace bb::test
