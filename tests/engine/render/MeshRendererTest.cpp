#include <gtest/gtest.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace bb {
namespace {

MeshRenderer& WithPrimitive(const char* objectName, const char* primitive) {
    SceneObject& o = EngineWorld().CreateObject(objectName);
    // Made through the registry by name, as the scene loader does.
    const ComponentType* type = TypeRegistry::Get().FindByName("MeshRenderer");
    EXPECT_NE(type, nullptr);
    std::unique_ptr<Component> made = type->create();
    static_cast<MeshRenderer&>(*made).primitive = primitive;
    return static_cast<MeshRenderer&>(o.AddComponent(std::move(made)));
}

TEST(MeshRenderer, ContentPrimitivesAreSharedAndUnknownNamesReported) {
    LogCapture log;
    MeshRenderer& a = WithPrimitive("Block A", "Box");
    MeshRenderer& b = WithPrimitive("Block B", "Box");
    ASSERT_NE(a.GetMesh(), nullptr);
    EXPECT_EQ(a.GetMesh(), b.GetMesh()) << "one mesh for every box keeps them in one instanced draw";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    MeshRenderer& bad = WithPrimitive("Block C", "Cube");
    EXPECT_EQ(bad.GetMesh(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Block C"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "primitive"));
}

TEST(MeshRenderer, ACloneKeepsItsOwnColour) {
    SceneObject& original = EngineWorld().CreateObject("Original");
    auto& r = original.AddComponent<MeshRenderer>(MeshRenderer::Primitive("Sphere"), glm::vec4(1, 0, 0, 1));
    SceneObject& copy = EngineWorld().Clone(original);
    copy.GetComponent<MeshRenderer>()->SetColor({0, 0, 1, 1});
    EXPECT_EQ(r.GetColor(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(copy.GetComponent<MeshRenderer>()->GetColor(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(copy.GetComponent<MeshRenderer>()->GetMesh(), r.GetMesh());
}

}  // namespace
}  // namespace bb
