/*
 * Draws small scenes into the hidden window and compares pixels of the captured picture with where
 * the camera's own projection puts things. The tests build objects in the engine's world, call
 * Shoot, then read the screenshot and the renderer's counters, which are looked at only after a
 * draw. Projected points are turned into pixel positions with WorldToScreen and the viewport size,
 * and hues are judged with Dominant, so shading may change a colour's strength without failing a
 * test. One test also runs a frame first, to let the camera rig move the main camera.
 */
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/runtime/FrameLoop.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/FollowFraming.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "tests/engine/render/RenderFixture.h"

namespace bb::test {
namespace {

// The default argument is evaluated anew at each call, so a test that relies on boxes sharing a
// mesh passes the same pointer itself.
SceneObject& Box(glm::vec3 at, glm::vec4 color, std::shared_ptr<Mesh> mesh = Mesh::Box(glm::vec3(1.0f))) {
    SceneObject& o = EngineWorld().CreateObject("Box");
    o.GetTransform().SetLocalPosition(at);
    o.AddComponent<MeshRenderer>(std::move(mesh), color);
    return o;
}

TEST_F(RenderTest, KnownObjectLandsWhereTheCameraMathSays) {
    // Off-centre, above and to the right, with a tilted camera, so that a
    // flipped axis or a wrong handedness moves the box off its predicted spot.
    Camera& cam = MakeCamera({0, 1, -2}, {10.0f, 15.0f, 0.0f});
    cam.clearColor = {0.1f, 0.1f, 0.4f, 1.0f};
    const glm::vec3 at(3.0f, 2.5f, 9.0f);
    Box(at, {1, 0, 0, 1});

    const Screenshot shot = Shoot();
    ASSERT_GT(shot.width, 0);
    const glm::vec3 p = cam.WorldToScreen(at, ViewportSize());
    // These asserts end the test before a pixel is read at a point without positive depth or
    // outside the picture's width.
    ASSERT_GT(p.z, 0.0f);
    ASSERT_GT(p.x, 0.0f);
    ASSERT_LT(p.x, ViewportSize().x);
    EXPECT_TRUE(Dominant(shot.Pixel(int(p.x), int(p.y)), 0)) << "no red at the projected centre " << p.x << "," << p.y;
    // The mirrored spot across the picture's centre is sky.
    const glm::u8vec4 mirror = shot.Pixel(shot.width - 1 - int(p.x), shot.height - 1 - int(p.y));
    // The fixture turns the sky off, so the clear colour shows here; scaled to 255 it is about
    // (26, 26, 102), which meets Dominant's limits for blue.
    EXPECT_TRUE(Dominant(mirror, 2));

    // Each sampled pixel is packed into one number as red, green, blue. The plain background gives
    // a single colour, so the box's faces and edges must supply the others.
    std::set<uint32_t> colours;
    for (int y = 0; y < shot.height; y += 7)
        for (int x = 0; x < shot.width; x += 7) {
            const glm::u8vec4 c = shot.Pixel(x, y);
            colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 3u) << "the picture is blank";

    const std::string path = ::testing::TempDir() + "/render_shot.png";
    std::string error;
    ASSERT_TRUE(shot.WritePng(path, error)) << error;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char magic[4] = {};
    EXPECT_EQ(std::fread(magic, 1, 4, f), 4u);
    std::fclose(f);
    // A PNG file begins with one non-text byte followed by the letters PNG, so the letters start
    // at index 1.
    EXPECT_EQ(magic[1], 'P');
    EXPECT_EQ(magic[2], 'N');
}

TEST_F(RenderTest, ColourStaysWithItsRendererWhenTheMeshIsShared) {
    Camera& cam = MakeCamera();
    auto mesh = Mesh::Box(glm::vec3(1.0f));
    SceneObject& a = Box({-1.5f, 0, 8}, {1, 0, 0, 1}, mesh);
    SceneObject& b = Box({1.5f, 0, 8}, {1, 0, 0, 1}, mesh);
    // All three boxes start out red on one mesh; if the colour were kept in the mesh, recolouring
    // b or the clone would change a as well.
    b.GetComponent<MeshRenderer>()->SetColor({0, 0, 1, 1});
    SceneObject& c = EngineWorld().Clone(a);
    c.GetTransform().SetLocalPosition({0, 2, 8});
    c.GetComponent<MeshRenderer>()->SetColor({0, 1, 0, 1});

    EXPECT_EQ(a.GetComponent<MeshRenderer>()->GetColor(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(b.GetComponent<MeshRenderer>()->GetColor(), glm::vec4(0, 0, 1, 1));
    const Screenshot shot = Shoot();
    const struct {
        SceneObject* object;
        int channel;
    } cases[] = {{&a, 0}, {&b, 2}, {&c, 1}};
    for (const auto& k : cases) {
        const glm::vec3 p = cam.WorldToScreen(k.object->GetTransform().Position(), ViewportSize());
        EXPECT_TRUE(Dominant(shot.Pixel(int(p.x), int(p.y)), k.channel)) << k.object->Name() << " " << k.channel;
    }
    // One instanced draw for the three boxes.
    EXPECT_EQ(renderer_->Stats().drawCalls, 1);
    EXPECT_EQ(renderer_->Stats().instances, 3);
}

TEST_F(RenderTest, TransformScaleAndClearColourShowInThePicture) {
    Camera& cam = MakeCamera();
    cam.clearColor = {0, 1, 0, 1};
    SceneObject& wide = Box({0, 0, 10}, {1, 0, 0, 1});
    wide.GetTransform().SetLocalScale({2, 1, 1});
    const Screenshot shot = Shoot();
    // Scaled by 2, the unit box reaches from x = -1 to 1 and its front face is at z = 9.5. On that
    // plane 0.9 is on the box, though an unscaled one would end at 0.5, and 1.15 is past it.
    const glm::vec3 edge = cam.WorldToScreen({0.9f, 0, 9.5f}, ViewportSize());
    const glm::vec3 beyond = cam.WorldToScreen({1.15f, 0, 9.5f}, ViewportSize());
    EXPECT_TRUE(Dominant(shot.Pixel(int(edge.x), int(edge.y)), 0));
    const glm::u8vec4 b = shot.Pixel(int(beyond.x), int(beyond.y));
    EXPECT_TRUE(Dominant(b, 1)) << int(b.r) << "," << int(b.g) << "," << int(b.b) << " at " << beyond.x << ","
                                << beyond.y;
}

TEST_F(RenderTest, DrawsFromWhereTheCameraRigPutTheMainCamera) {
    Camera& cam = MakeCamera({0, 0, -50});
    cam.Object().AddComponent<CameraBrain>();
    SceneObject& target = Box({6, 0, 30}, {1, 0, 0, 1});
    SceneObject& rig = EngineWorld().CreateObject("Follow");
    rig.GetTransform().SetLocalEulerAngles({20, 30, 0});
    rig.AddComponent<VirtualCamera>().SetFollow(&target);
    rig.AddComponent<FollowFraming>().cameraDistance = 8.0f;

    // Shoot only draws, so the frame has to run first for the framing to place the rig and the
    // brain to move the main camera from z = -50.
    RunFrame(Ctx(), 1.0 / 60.0);
    const glm::vec3 eye = cam.GetTransform().Position();
    EXPECT_NEAR(glm::distance(eye, target.GetTransform().Position()), 8.0f, 1e-3f);
    // The followed target sits in the middle of the picture; the camera's old spot saw nothing there.
    const Screenshot shot = Shoot();
    EXPECT_TRUE(Dominant(shot.Pixel(shot.width / 2, shot.height / 2), 0));
    const glm::vec3 p = cam.WorldToScreen(target.GetTransform().Position(), ViewportSize());
    EXPECT_NEAR(p.x, shot.width / 2.0f, 1.0f);
    EXPECT_NEAR(p.y, shot.height / 2.0f, 1.0f);
}

TEST_F(RenderTest, OnlyWhatTheCameraCanSeeIsDrawn) {
    Camera& cam = MakeCamera();
    Box({0, 0, 10}, {1, 0, 0, 1});    // in front
    Box({0, 0, -10}, {1, 0, 0, 1});   // behind
    Box({0, 0, 2000}, {1, 0, 0, 1});  // beyond the far plane
    // Its centre is off the left edge, but its right side shows.
    const float halfWidth =
        10.0f * std::tan(glm::radians(cam.fieldOfView) * 0.5f) * ViewportSize().x / ViewportSize().y;
    // The centre is 0.4 outside the view at depth 10 and the box is 0.5 wide on each side, so 0.1
    // reaches back in. Culling by the centre alone would lose it.
    SceneObject& edge = Box({-halfWidth - 0.4f, 0, 10}, {0, 0, 1, 1});
    const Screenshot shot = Shoot();
    // Drawn are the box in front and the one at the edge; culled are the one behind and the one
    // beyond the far plane.
    EXPECT_EQ(renderer_->Stats().instances, 2);
    EXPECT_EQ(renderer_->Stats().culled, 2);
    // The projected centre is left of the picture, so only its height is used and the column is
    // fixed at 1, next to the left edge.
    EXPECT_TRUE(Dominant(shot.Pixel(1, int(cam.WorldToScreen(edge.GetTransform().Position(), ViewportSize()).y)), 2));
}

TEST_F(RenderTest, NoCameraDrawsNothingButDoesNotFail) {
    Box({0, 0, 5}, {1, 0, 0, 1});
    const Screenshot shot = Shoot();
    // The box is in the world but no camera was made, so the renderer must issue no draw, and the
    // capture must still work.
    EXPECT_EQ(renderer_->Stats().drawCalls, 0);
    EXPECT_FALSE(Dominant(shot.Pixel(shot.width / 2, shot.height / 2), 0));
}

TEST_F(RenderTest, UnwritablePathIsReported) {
    MakeCamera();
    const Screenshot shot = Shoot();
    std::string error;
    EXPECT_FALSE(shot.WritePng("/nonexistent-folder/x.png", error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace bb::test
