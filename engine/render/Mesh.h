#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/type_precision.hpp>
#include <glm/vec3.hpp>

namespace bb {

// A triangle mesh kept on the CPU; the renderer uploads it once, keyed by its
// id, so a mesh must not change once it has been drawn (make a new one instead).
// Every vertex carries two blend-shape offsets (zero when the mesh has no
// shapes), so that one shader and one instanced draw serve every mesh.
// Winding: seen from outside, triangles run clockwise in this engine's
// left-handed world (+x right, +y up, +z forward).
class Mesh {
public:
    static constexpr int kBlendShapes = 2;

    struct Vertex {
        glm::vec3 position{0.0f};
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        glm::vec3 shape[kBlendShapes]{};  // position offsets at full weight
        // The vertex's own colour (red, green, blue) times, where alpha is
        // 255, the colour of the renderer that draws it; where alpha is 0 the
        // renderer's colour is ignored (a character's eyes keep their white).
        glm::u8vec4 color{255, 255, 255, 255};
    };

    Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    // A coarser mesh of the same thing, drawn instead of this one from farFrom
    // units away (times the renderer's scale) and into the sun's shadow map.
    std::shared_ptr<const Mesh> far;
    float farFrom = 0.0f;

    // Names this mesh's GPU copy; never 0 and never reused within the process.
    uint32_t Id() const { return id_; }

    // Appends a triangle whose corners are already in the vertex list.
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    // Appends a quad (a, b, c, d in order around it) as two triangles.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    // Adds a vertex and returns its index.
    uint32_t Add(const glm::vec3& position, const glm::vec3& normal);
    // Appends every triangle of other, moved by offset.
    void Append(const Mesh& other, const glm::vec3& offset = glm::vec3(0.0f));
    // Makes the winding of every triangle agree with its corners' normals.
    void FixWinding();

    // Generated primitives, centred on the origin unless noted.
    // A box with the given full extents.
    static std::shared_ptr<Mesh> Box(const glm::vec3& size);
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 10, int rings = 7);
    // A capsule along y, total height including the caps; capRings bands round each cap.
    static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 8, int capRings = 3);
    // A cylinder along y; without caps it is an open tube (for parts whose ends are hidden).
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 10, bool caps = true);
    // A flat square in the xz plane facing +y.
    static std::shared_ptr<Mesh> Plane(float width, float depth);

private:
    static uint32_t NextId();
    uint32_t id_ = NextId();
};

}  // namespace bb
