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
    // Full paths, so that a joint under the wrong parent fails too. The right limbs are listed by
    // their ends alone: finding Hand.R already needs the chain above it.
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
    // Offsets and tolerances grow with the size: at size 2 the head joint plus 0.44 must lie
    // within 0.16 of 3.6.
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

// Rigid parts read as one limb only if they turn about the centre of one
// sphere: at every joint of the arms and legs, the part above ends in a half
// sphere centred on the joint and the part below begins in the same one, at
// rest and at full body bulge, in every build. A part whose end
// sat off its joint, or a thinner neighbour, opens a gap when the limb bends.
TEST(Humanoid, ArmsAndLegsTurnAtEachJointInsideOneSphere) {
    const struct {
        const char *upper, *lower;
    } joints[] = {
        {"Hips/Spine/Chest/UpperArm.R", "LowerArm.R"},
        {"Hips/Spine/Chest/UpperArm.R/LowerArm.R", "Hand.R"},
        {"Hips/UpperLeg.R", "LowerLeg.R"},
        {"Hips/UpperLeg.R/LowerLeg.R", "Foot.R"},
    };
    // The nearest and farthest points from the joint of a mesh's part on one side of the plane through
    // the joint (the plane itself included).
    const auto reach = [](const Mesh& m, glm::vec3 joint, bool below, float bulge) {
        float far = 0, near = 1e9f;
        for (const Mesh::Vertex& v : m.vertices) {
            const glm::vec3 p = v.position + v.shape[0] * bulge;
            if (below ? p.y > joint.y + 1e-4f : p.y < joint.y - 1e-4f) continue;
            far = std::max(far, glm::distance(p, joint));
            near = std::min(near, glm::distance(p, joint));
        }
        return std::pair{near, far};
    };
    for (const char* build : {"", "Heavy", "Strong"}) {
        HumanoidDef def;
        def.build = build;
        SceneObject& body = BuildHumanoid(EngineWorld(), nullptr, def);
        for (const auto& j : joints) {
            SceneObject* upper = body.FindChild(j.upper);
            ASSERT_NE(upper, nullptr) << j.upper;
            SceneObject* lower = upper->FindChild(j.lower);
            ASSERT_NE(lower, nullptr) << j.lower;
            const Mesh& top = *upper->GetComponent<MeshRenderer>()->GetMesh();
            const glm::vec3 at = lower->GetTransform().LocalPosition();
            const std::string where = std::string(build) + " " + j.upper + " at " + j.lower;
            if (std::string(j.lower).rfind("LowerArm", 0) != 0 && std::string(j.lower).rfind("LowerLeg", 0) != 0) {
                // A hand or a foot: the wrist's or ankle's sphere is all that shows past the joint.
                const auto [near, far] = reach(top, at, true, 0.0f);
                EXPECT_NEAR(near, far, 0.004f) << where;
                continue;
            }
            const Mesh& bottom = *lower->GetComponent<MeshRenderer>()->GetMesh();
            for (float bulge : {0.0f, 1.0f}) {
                const auto [nearTop, farTop] = reach(top, at, true, bulge);
                const auto [nearBottom, farBottom] = reach(bottom, glm::vec3(0), false, bulge);
                // Both ends are one shape about the joint: at rest a sphere (to a face's flatness), at full
                // bulge the same sphere grown rounder across.
                if (bulge == 0.0f) {
                    EXPECT_NEAR(nearTop, farTop, 0.02f * farTop) << where;
                }
                EXPECT_NEAR(nearTop, nearBottom, 0.02f * farBottom) << where << " bulge " << bulge;
                EXPECT_NEAR(farTop, farBottom, 0.02f * farBottom) << where << " bulge " << bulge;
            }
        }
        EngineWorld().Destroy(body);
    }
}

// A body built bald and bare-headed has no hair or hat objects; dressed in a
// look with both it gets them, and dressed bald again they draw nothing.
TEST(Humanoid, HairAndAHatAreMadeWhenALookFirstWearsThem) {
    HumanoidDef bare;
    bare.hairStyle = "Bald";
    SceneObject& body = BuildHumanoid(EngineWorld(), nullptr, bare);
    EXPECT_EQ(body.FindChild("Hips/Spine/Chest/Neck/Head/Hair"), nullptr);
    EXPECT_EQ(body.FindChild("Hips/Spine/Chest/Neck/Head/Hat"), nullptr);
    HumanoidDef dressed;
    dressed.hat = "Crown";
    dressed.hatColor = {1, 0.8f, 0, 1};
    DressHumanoid(body, dressed);
    for (const char* part : {"Hair", "Hat"}) {
        SceneObject* o = body.FindChild(std::string("Hips/Spine/Chest/Neck/Head/") + part);
        ASSERT_NE(o, nullptr) << part;
        const MeshRenderer* r = o->GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr) << part;
        EXPECT_NE(r->GetMesh(), nullptr) << part;
        EXPECT_EQ(r->shapeSource.Get(), body.GetComponent<SkinnedMesh>()) << part;
    }
    EXPECT_EQ(body.FindChild("Hips/Spine/Chest/Neck/Head/Hat")->GetComponent<MeshRenderer>()->GetColor(),
              dressed.hatColor);
    DressHumanoid(body, bare);
    EXPECT_EQ(body.FindChild("Hips/Spine/Chest/Neck/Head/Hat")->GetComponent<MeshRenderer>()->GetMesh(), nullptr);
}

// Counts the pixels in which the given channel dominates; channel 0 is red.
int CountColour(const Screenshot& shot, int channel) {
    int n = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) n += Dominant(shot.Pixel(x, y), channel) ? 1 : 0;
    return n;
}

TEST_F(RenderTest, BodyBulgeWidensTheCharacter) {
    MakeCamera({0, 1.2f, -3.0f});
    HumanoidDef def;
    // The shirt is pure red, so the red count measures how much of the torso is seen.
    def.shirt = {1, 0, 0, 1};
    SceneObject& body = BuildHumanoid(EngineWorld(), nullptr, def);
    body.GetTransform().SetLocalEulerAngles({0, 180, 0});  // facing the camera
    const int thin = CountColour(Shoot(), 0);
    body.GetComponent<SkinnedMesh>()->SetBlendShapeWeight(0, 100.0f);
    const int bulging = CountColour(Shoot(), 0);
    // A floor for the first count, so that a nearly empty picture cannot pass the ratio below.
    // That ratio asks for a fifth more: 200 pixels would have to become more than 240.
    EXPECT_GT(thin, 200);
    EXPECT_GT(bulging, thin * 6 / 5) << thin << " -> " << bulging;
}

TEST_F(RenderTest, ACharacterCastsABlobShadowOnTheGround) {
    Camera& cam = MakeCamera({0, 6, -4}, {50, 0, 0});
    SceneObject& ground = EngineWorld().CreateObject("Ground");
    // The ground is white, so the red channel alone can serve as its brightness.
    ground.AddComponent<MeshRenderer>(Mesh::Plane(40, 40), glm::vec4(1.0f));
    SceneObject& body = BuildHumanoid(EngineWorld(), nullptr, HumanoidDef{});
    body.GetTransform().SetLocalPosition({0, 0, 2});
    renderer_->Settings().blobShadows = true;
    const Screenshot shot = Shoot();
    // Just beside a foot, and far from the character.
    const glm::vec3 near = cam.WorldToScreen({0.2f, 0, 1.85f}, ViewportSize());
    const glm::vec3 far = cam.WorldToScreen({1.5f, 0, 3.0f}, ViewportSize());
    // The margin of 30 keeps slight differences in shading from passing as a shadow.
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
