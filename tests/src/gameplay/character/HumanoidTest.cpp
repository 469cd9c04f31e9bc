#include <string>

#include "engine/render/BlobShadow.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMesh.h"
#include "src/gameplay/character/Humanoid.h"
#include "tests/engine/render/RenderFixture.h"

namespace bb::game {
namespace {

using test::Dominant;
using test::RenderTest;

TEST(Humanoid, JointsFollowTheRigContract) {
    SceneObject& body = BuildHumanoid(EngineWorld(), nullptr, HumanoidDef{});
    const char* paths[] = {
        "Hips",
        "Hips/Spine",
        "Hips/Spine/Chest",
        "Hips/Spine/Chest/Neck",
        "Hips/Spine/Chest/Neck/Head",
        "Hips/Spine/Chest/UpperArm.L",
        "Hips/Spine/Chest/UpperArm.L/LowerArm.L",
        "Hips/Spine/Chest/UpperArm.L/LowerArm.L/Hand.L",
        "Hips/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R",
        "Hips/UpperLeg.L/LowerLeg.L/Foot.L",
        "Hips/UpperLeg.R/LowerLeg.R/Foot.R",
    };
    for (const char* p : paths) EXPECT_NE(body.FindChild(p), nullptr) << p;
    // +x is the character's right.
    EXPECT_LT(body.FindChild("Hips/Spine/Chest/UpperArm.L")->GetTransform().Position().x, 0.0f);
    EXPECT_GT(body.FindChild("Hips/UpperLeg.R")->GetTransform().Position().x, 0.0f);
    ASSERT_NE(body.GetComponent<SkinnedMesh>(), nullptr);
    const BlobShadow* shadow = body.GetComponent<BlobShadow>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->anchor.Get(), body.FindChild("Hips"));
}

TEST(Humanoid, StandsAboutOnePointEightTallPerUnitOfSize) {
    for (float size : {1.0f, 2.0f}) {
        HumanoidDef def;
        def.size = size;
        SceneObject& body = BuildHumanoid(EngineWorld(), nullptr, def);
        body.GetTransform().SetLocalPosition({5, 0, 0});
        const float head = body.FindChild("Hips/Spine/Chest/Neck/Head")->GetTransform().Position().y;
        const float foot = body.FindChild("Hips/UpperLeg.L/LowerLeg.L/Foot.L")->GetTransform().Position().y;
        // The head joint sits at the jaw; the skull adds about 0.22 above it.
        EXPECT_NEAR(head + 0.22f * size, 1.8f * size, 0.08f * size) << size;
        EXPECT_NEAR(foot, 0.06f * size, 0.02f * size) << size;
    }
}

int CountColour(const Screenshot& shot, int channel) {
    int n = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) n += Dominant(shot.Pixel(x, y), channel) ? 1 : 0;
    return n;
}

TEST_F(RenderTest, BodyBulgeWidensTheCharacter) {
    MakeCamera({0, 1.2f, -3.0f});
    HumanoidDef def;
    def.shirt = {1, 0, 0, 1};
    SceneObject& body = BuildHumanoid(EngineWorld(), nullptr, def);
    body.GetTransform().SetLocalEulerAngles({0, 180, 0});  // facing the camera
    const int thin = CountColour(Shoot(), 0);
    body.GetComponent<SkinnedMesh>()->SetBlendShapeWeight(0, 100.0f);
    const int bulging = CountColour(Shoot(), 0);
    EXPECT_GT(thin, 200);
    EXPECT_GT(bulging, thin * 6 / 5) << thin << " -> " << bulging;
}

TEST_F(RenderTest, ACharacterCastsABlobShadowOnTheGround) {
    Camera& cam = MakeCamera({0, 6, -4}, {50, 0, 0});
    SceneObject& ground = EngineWorld().CreateObject("Ground");
    ground.AddComponent<MeshRenderer>(Mesh::Plane(40, 40), glm::vec4(1.0f));
    SceneObject& body = BuildHumanoid(EngineWorld(), nullptr, HumanoidDef{});
    body.GetTransform().SetLocalPosition({0, 0, 2});
    renderer_->Settings().blobShadows = true;
    const Screenshot shot = Shoot();
    // Just beside a foot, and far from the character.
    const glm::vec3 near = cam.WorldToScreen({0.2f, 0, 1.85f}, ViewportSize());
    const glm::vec3 far = cam.WorldToScreen({1.5f, 0, 3.0f}, ViewportSize());
    EXPECT_LT(int(shot.Pixel(int(near.x), int(near.y)).r) + 30, int(shot.Pixel(int(far.x), int(far.y)).r));
}

TEST_F(RenderTest, DrawCallsDoNotGrowWithTheCrowd) {
    MakeCamera({0, 12, -12}, {35, 0, 0});
    auto crowd = [&](int count) {
        for (int i = 0; i < count; ++i) {
            SceneObject& body = BuildHumanoid(EngineWorld(), nullptr, HumanoidDef{});
            body.GetTransform().SetLocalPosition({(float(i % 10) - 4.5f) * 0.5f, 0, float(i / 10)});
        }
        Shoot();
        return renderer_->Stats();
    };
    // Fifty, then fifty more on the same spots: the near rows draw the fine meshes, the far rows the coarse.
    const RenderStats few = crowd(50);
    const RenderStats many = crowd(50);
    EXPECT_EQ(few.drawCalls, many.drawCalls);
    EXPECT_EQ(many.culled, 0);
    EXPECT_EQ(many.instances, few.instances * 2);
}

}  // namespace
}  // namespace bb::game
