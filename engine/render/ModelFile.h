#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bb {

class Mesh;

// The meshes of a binary glTF file (.glb), by mesh name, turned into this
// engine's frame (+x right, so a glTF model facing +z faces +z here too) and
// its winding. Each mesh's triangles of every primitive become one Mesh:
// - a vertex takes its material's base colour; a material whose name starts
//   with "Tint" is also multiplied by the colour of the renderer that draws it
//   (Mesh::Vertex::color), any other keeps its own;
// - the first two morph targets become the blend shapes 0 and 1;
// - a mesh "Name@far" becomes the far version of "Name" (Mesh::far), drawn
//   from kFarFrom units away for a model at scale 1.
// Positions and normals are required; texture coordinates, skins, animations,
// cameras and images are not read.
class ModelFile {
public:
    static constexpr float kFarFrom = 16.0f;

    // Reads a file; throws ContentError naming the file and what is wrong.
    static std::shared_ptr<const ModelFile> Read(const std::string& file);
    // ContentRoot() + "/" + contentPath, read once per process and shared:
    // its meshes are immutable, so every context may draw them.
    static std::shared_ptr<const ModelFile> Load(const std::string& contentPath);

    // The mesh of that name, or null.
    std::shared_ptr<const Mesh> Find(const std::string& name) const;
    // Every mesh name, sorted.
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::shared_ptr<const Mesh>> meshes_;
};

}  // namespace bb
