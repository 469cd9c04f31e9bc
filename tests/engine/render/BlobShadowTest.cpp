#include <gtest/gtest.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMesh.h"
#include "tests/engine/render/RenderFixture.h"

namespace bb::test {
namespace {

// The ground is white; a blob shadow darkens it.
class BlobShadows : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        cam_ = &MakeCamera({0, 8, -2}, {70, 0, 0});
        EngineWorld().CreateObject("Ground").AddComponent<MeshRenderer>(Mesh::Plane(40, 40), glm::vec4(1.0f));
        renderer_->Settings().blobShadows = true;
    }
    // The red level of the ground at a point of it.
    int GroundAt(const Screenshot& shot, float x, float z) {
        const glm::vec3 p = cam_->WorldToScreen({x, 0, z}, ViewportSize());
        return shot.Pixel(int(p.x), int(p.y)).r;
    }
    Camera* cam_ = nullptr;
};

TEST_F(BlobShadows, LieUnderTheAnchorOrTheirOwnObjectAndGoWithTheComponent) {
    SceneObject& body = EngineWorld().CreateObject("Body");
    body.GetTransform().SetLocalPosition({-1.5f, 0, 4});
    SceneObject& anchor = EngineWorld().CreateObject("Anchor", &body);
    anchor.GetTransform().SetLocalPosition({3.0f, 1.0f, 0});  // a fallen body's hips, off to the side
    BlobShadow& shadow = body.AddComponent<BlobShadow>();

    const Screenshot unanchored = Shoot();
    EXPECT_LT(GroundAt(unanchored, -1.5f, 4) + 30, GroundAt(unanchored, 1.5f, 4));

    shadow.anchor = &anchor;
    const Screenshot anchored = Shoot();
    EXPECT_LT(GroundAt(anchored, 1.5f, 4) + 30, GroundAt(anchored, -1.5f, 4));

    // No component, no shadow: a skinned mesh alone casts none.
    body.AddComponent<SkinnedMesh>();
    shadow.SetEnabled(false);
    const Screenshot none = Shoot();
    EXPECT_EQ(GroundAt(none, 1.5f, 4), GroundAt(none, 0.0f, 4));
    EXPECT_EQ(GroundAt(none, -1.5f, 4), GroundAt(none, 0.0f, 4));
}

}  // namespace
}  // namespace bb::test
