#include <gtest/gtest.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace bb {
namespace {

// The object takes ownership of the component; the returned reference points to the one it now
// holds. The casts rely on the registry entry creating a MeshRenderer.
MeshRenderer& WithPrimitive(const char* objectName, const char* primitive) {
    SceneObject& o = EngineWorld().CreateObject(objectName);
    // Made through the registry by name, as the scene loader does.
    const ComponentType* type = TypeRegistry::Get().FindByName("MeshRenderer");
    EXPECT_NE(type, nullptr);
    std::unique_ptr<Component> made = type->create();
    // Set before the component is attached, so the name is already there when the object receives
    // it.
    static_cast<MeshRenderer&>(*made).primitive = primitive;
    return static_cast<MeshRenderer&>(o.AddComponent(std::move(made)));
}

TEST(MeshRenderer, ContentPrimitivesAreSharedAndUnknownNamesReported) {
    // Must exist before the renderers are made, so that errors from creating or attaching them are
    // recorded too.
    LogCapture log;
    MeshRenderer& a = WithPrimitive("Block A", "Box");
    MeshRenderer& b = WithPrimitive("Block B", "Box");
    ASSERT_NE(a.GetMesh(), nullptr);
    EXPECT_EQ(a.GetMesh(), b.GetMesh()) << "one mesh for every box keeps them in one instanced draw";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // "Cube" is not a known name, unlike "Box". The result is a null mesh and an error that names
    // both the object and the field, so the content can be found.
    MeshRenderer& bad = WithPrimitive("Block C", "Cube");
    EXPECT_EQ(bad.GetMesh(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Block C"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "primitive"));
}

TEST(MeshRenderer, ACloneKeepsItsOwnColour) {
    SceneObject& original = EngineWorld().CreateObject("Original");
    auto& r = original.AddComponent<MeshRenderer>(MeshRenderer::Primitive("Sphere"), glm::vec4(1, 0, 0, 1));
    // The clone starts with the original's mesh and colour. Recolouring it must leave the original
    // red while both still point to the same mesh.
    SceneObject& copy = EngineWorld().Clone(original);
    copy.GetComponent<MeshRenderer>()->SetColor({0, 0, 1, 1});
    EXPECT_EQ(r.GetColor(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(copy.GetComponent<MeshRenderer>()->GetColor(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(copy.GetComponent<MeshRenderer>()->GetMesh(), r.GetMesh());
}

// Two spheres of one mesh in one instanced draw, the right one with a rim light: its
// outline glows, its middle (facing the eye) stays as it was, and the other does not glow.
using test::RenderTest;
TEST_F(RenderTest, ARimLightBrightensTheOutlineOfItsOwnInstanceOnly) {
    Camera& cam = MakeCamera();
    for (float x : {-0.8f, 0.8f}) {
        SceneObject& o = EngineWorld().CreateObject(x < 0 ? "Plain" : "Rimmed");
        o.GetTransform().SetLocalPosition({x, 0, 4});
        o.AddComponent<MeshRenderer>(MeshRenderer::Primitive("Sphere"), glm::vec4(0.1f, 0.15f, 0.5f, 1)).rim =
            x < 0 ? 0.0f : 1.0f;
    }
    const Screenshot shot = Shoot();
    const auto at = [&](glm::vec3 world) {
        const glm::vec3 p = cam.WorldToScreen(world, ViewportSize());
        const glm::u8vec4 c = shot.Pixel(int(p.x), int(p.y));
        return c.r + c.g + c.b;
    };
    // The middles, and a point just inside each top edge (the sphere's radius is 0.5).
    const int plainMiddle = at({-0.8f, 0, 3.5f}), rimMiddle = at({0.8f, 0, 3.5f});
    const int plainEdge = at({-0.8f, 0.45f, 4}), rimEdge = at({0.8f, 0.45f, 4});
    EXPECT_NEAR(rimMiddle, plainMiddle, 12);
    EXPECT_GT(plainEdge, 0);  // the sphere is there
    EXPECT_GT(rimEdge, plainEdge + 90) << plainEdge << " " << rimEdge;
}

}  // namespace
}  // namespace bb
