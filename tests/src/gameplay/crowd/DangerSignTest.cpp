#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "src/gameplay/crowd/DangerSign.h"
#include "src/shared/Tags.h"

namespace bb::game {
namespace {

// A runner at z 0, the follow camera behind and above it, and a large character's sign over its head.
class Sign : public ::testing::Test {
protected:
    void SetUp() override {
        World& w = Ctx().world;
        w.CreateObject("player").SetTag(tags::kPlayer);
        SceneObject& cam = w.CreateObject("camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        cam.GetTransform().SetPosition({0, 7.4f, -9.9f});
        cam.GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(32, 0, 0))));
    }
    DangerSign& Make(float z, float size = 2) {
        World& w = Ctx().world;
        SceneObject& character = w.CreateObject("giant");
        character.GetTransform().SetPosition({0, 0, z});
        character.GetTransform().SetLocalScale(glm::vec3(size));
        SceneObject& sign = w.CreateObject("Danger", &character);
        sign.GetTransform().SetLocalPosition({0, 2.2f, 0});
        part = &w.CreateObject("Diamond", &sign).AddComponent<MeshRenderer>();
        return sign.AddComponent<DangerSign>();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) RunFrame(Ctx(), 1.0 / 60.0);
    }
    MeshRenderer* part = nullptr;
};

TEST_F(Sign, ShowsOnlyOnCharactersAheadThatStillMatter) {
    const struct {
        const char* what;
        float z;
        bool shown;
    } cases[] = {
        {"close ahead", 8, true},
        {"ahead, further", 16, true},
        {"beyond the sign distance", 45, false},
        {"passed", -3, false},
    };
    for (const auto& c : cases) {
        DangerSign& sign = Make(c.z);
        Frames(40);
        EXPECT_EQ(sign.Shown(), c.shown ? 1.0f : 0.0f) << c.what;
        EXPECT_EQ(part->Enabled(), c.shown) << c.what << ": a hidden sign draws nothing";
        Ctx().world.Destroy(*sign.Object().Parent());
        Frames(1);
    }
}

TEST_F(Sign, FadesInAndOutInsteadOfPopping) {
    DangerSign& sign = Make(8);
    Frames(1);
    EXPECT_GT(sign.Shown(), 0.0f);
    EXPECT_LT(sign.Shown(), 0.2f);
    EXPECT_NEAR(part->GetColor().a, sign.Shown(), 1e-6);
    EXPECT_LT(sign.GetTransform().LocalScale().x, 1.0f) << "it grows in too";
    Frames(30);
    EXPECT_EQ(sign.Shown(), 1.0f);
    EXPECT_EQ(sign.GetTransform().LocalScale().x, 1.0f);
    // The runner passes it: it fades out over the same time.
    sign.Object().Parent()->GetTransform().SetPosition({0, 0, -2});
    Frames(3);
    EXPECT_GT(sign.Shown(), 0.5f);
    EXPECT_LT(sign.Shown(), 1.0f);
    Frames(30);
    EXPECT_EQ(sign.Shown(), 0.0f);
}

// Never in the top band of the screen, where the score is: a sign whose place over the head lands
// there slides down the character, and one that would be there even at its lowest stays hidden.
TEST_F(Sign, KeepsOutOfTheScoreBand) {
    const glm::vec2 screen(float(EngineInput().ScreenWidth()), float(EngineInput().ScreenHeight()));
    const Camera& cam = *Camera::Main();
    for (float z : {4.0f, 8.0f, 12.0f, 18.0f, 24.0f, 29.0f}) {
        DangerSign& sign = Make(z, 3);
        Frames(40);
        const glm::vec3 corner = sign.Object().Parent()->GetTransform().TransformPoint(
            sign.GetTransform().LocalPosition() + glm::vec3(0, sign.radius, 0));
        const float y = cam.WorldToScreen(corner, screen).y;
        if (sign.Shown() > 0) {
            EXPECT_GE(y, sign.hudBand * screen.y - 0.5f) << z;
            EXPECT_GE(sign.GetTransform().LocalPosition().y, sign.lowest - 1e-4f) << z;
        }
        Ctx().world.Destroy(*sign.Object().Parent());
        Frames(1);
    }
    // Close by the sign keeps its place over the head; far up the lane, under the score, none shows.
    DangerSign& near = Make(3, 1.5f);
    Frames(40);
    EXPECT_EQ(near.Shown(), 1.0f);
    EXPECT_FLOAT_EQ(near.GetTransform().LocalPosition().y, 2.2f);
    DangerSign& slid = Make(8, 3);
    DangerSign& far = Make(29, 3);
    Frames(40);
    EXPECT_EQ(slid.Shown(), 1.0f);
    EXPECT_LT(slid.GetTransform().LocalPosition().y, 2.2f);
    EXPECT_EQ(far.Shown(), 0.0f);
}

}  // namespace
}  // namespace bb::game
