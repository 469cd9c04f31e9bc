#pragma once
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb {

class Mesh;
class SkinnedMesh;

// Draws a mesh at its object's world transform with a colour of its own.
// The colour belongs to this renderer alone: setting it never changes another
// renderer, even one drawing the same mesh (or a clone of this one).
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<const Mesh> mesh, glm::vec4 color = glm::vec4(1.0f))
        : mesh_(std::move(mesh)), color_(color) {}

    const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
    // The material colour of this renderer (red, green, blue, alpha).
    const glm::vec4& GetColor() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }

    // The blend-shape weights this part is drawn with come from this
    // character's skinned mesh; none means the shapes stay at rest.
    Handle<SkinnedMesh> shapeSource;

    // Content names a unit primitive ("Box", "Sphere", "Capsule", "Cylinder",
    // "Plane"); the object's scale sizes it. A mesh set in code wins.
    std::string primitive;

    // Whether it is drawn into the sun's shadow map. Flat ground that nothing
    // stands under casts nothing worth the pixels.
    bool castShadows = true;

    // A light on its outline, 0 (none) to 1: the faces turned from the eye
    // glow warm white, so that one character (the hero) stands out of a crowd.
    float rim = 0.0f;

    // Makes the named primitive when no mesh is set; an unknown name is logged.
    void OnCreate() override;

    // The unit primitive of this name, shared by every renderer; null when unknown.
    static std::shared_ptr<const Mesh> Primitive(const std::string& name);

private:
    friend struct MeshRendererFields;
    std::shared_ptr<const Mesh> mesh_;
    glm::vec4 color_{1.0f};
};

}  // namespace bb
