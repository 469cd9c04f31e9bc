/*
 * Gives a renderer its mesh from a primitive's name when the object is created, and registers its
 * fields by name for content.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMesh.h"

namespace bb {

// A struct with a name in bb, because the header befriends exactly this one and color_ is private.
struct MeshRendererFields {
    static bool Register() {
        return TypeBuilder<MeshRenderer>("MeshRenderer")
            .Field("primitive", &MeshRenderer::primitive)
            .Field<glm::vec4>("color", &MeshRenderer::color_, FieldHint::Color)
            .Field("shapeSource", &MeshRenderer::shapeSource)
            .Field("castShadows", &MeshRenderer::castShadows)
            .Field("rim", &MeshRenderer::rim, FieldRange{0, 1})
            .Done();
    }
};

namespace {
const bool registered = MeshRendererFields::Register();
}  // namespace

// The first call builds all five meshes, whatever the name; later calls hand out the same
// pointers. Names match exactly, so "box" finds nothing.
std::shared_ptr<const Mesh> MeshRenderer::Primitive(const std::string& name) {
    // Built once and shared, so that every box in a level is one instanced draw.
    static const std::shared_ptr<const Mesh> box = Mesh::Box(glm::vec3(1.0f));
    // Radius 0.5 makes it one unit across, like the box.
    static const std::shared_ptr<const Mesh> sphere = Mesh::Sphere(0.5f);
    static const std::shared_ptr<const Mesh> capsule = Mesh::Capsule(0.5f, 2.0f);
    static const std::shared_ptr<const Mesh> cylinder = Mesh::Cylinder(0.5f, 2.0f);
    static const std::shared_ptr<const Mesh> plane = Mesh::Plane(10.0f, 10.0f);
    if (name == "Box") return box;
    if (name == "Sphere") return sphere;
    if (name == "Capsule") return capsule;
    if (name == "Cylinder") return cylinder;
    if (name == "Plane") return plane;
    return nullptr;
}

void MeshRenderer::OnCreate() {
    // A mesh given in code stays, and an empty name is no error: such a renderer just has nothing
    // to draw yet.
    if (mesh_ || primitive.empty()) return;
    mesh_ = Primitive(primitive);
    if (!mesh_)
        EngineLog().Error("render: MeshRenderer on '" + Object().Name() + "': unknown primitive '" + primitive +
                          "' (field \"primitive\"; expected Box, Sphere, Capsule, Cylinder or Plane)");
}

}  // namespace bb
