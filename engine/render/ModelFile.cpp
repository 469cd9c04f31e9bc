/*
 * Turns a binary glTF file into the engine's meshes. Load keeps a cache for the process and calls
 * Read for a path it does not hold yet; Read parses the file, has ReadMesh build one Mesh per glTF
 * mesh, links the far versions and then hands the meshes out as const. ReadMesh gets its data
 * through ReadFloats and ReadIndices, which check types and buffer ranges before they read. A
 * failed check throws a ContentError, so no partly built model is returned.
 */
#include "engine/render/ModelFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/ContentRoot.h"
#include "engine/render/Mesh.h"

namespace bb {

namespace {

// The glTF frame is right-handed with +x to the model's left; this engine's
// +x is its right. Mirroring x maps one onto the other.
glm::vec3 Mirrored(const float* p) { return {-p[0], p[1], p[2]}; }

[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
    throw ContentError(file + ": " + where + ": " + what);
}

// The floats of an accessor of vec3 (or of colour vec3/vec4) elements, checked against its buffer.
struct Floats {
    // Points into the tinygltf model's own buffer, so it is valid only while that model lives;
    // nothing is copied.
    const unsigned char* data = nullptr;
    size_t count = 0, stride = 0;
    int components = 0;
    const float* At(size_t i) const { return reinterpret_cast<const float*>(data + i * stride); }
};

// Follows the chain from accessor to buffer view to buffer, checking each index before using it,
// and returns a view of the floats. Its errors carry the caller's description of the place.
Floats ReadFloats(const tinygltf::Model& m, int index, const std::string& file, const std::string& where) {
    if (index < 0 || size_t(index) >= m.accessors.size()) Fail(file, where, "names no accessor");
    const tinygltf::Accessor& a = m.accessors[size_t(index)];
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
        (a.type != TINYGLTF_TYPE_VEC3 && a.type != TINYGLTF_TYPE_VEC4))
        Fail(file, where, "expected float vec3 or vec4 elements");
    if (a.sparse.isSparse) Fail(file, where, "sparse accessors are not read");
    if (a.bufferView < 0 || size_t(a.bufferView) >= m.bufferViews.size()) Fail(file, where, "has no buffer view");
    const tinygltf::BufferView& v = m.bufferViews[size_t(a.bufferView)];
    if (v.buffer < 0 || size_t(v.buffer) >= m.buffers.size()) Fail(file, where, "names no buffer");
    const tinygltf::Buffer& b = m.buffers[size_t(v.buffer)];
    Floats f;
    f.components = a.type == TINYGLTF_TYPE_VEC3 ? 3 : 4;
    f.count = a.count;
    // A byteStride of 0 means tightly packed elements, 12 bytes apart for vec3; interleaved data
    // gives its own stride.
    f.stride = v.byteStride ? v.byteStride : size_t(f.components) * sizeof(float);
    const size_t start = v.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a whole stride: 3 vec3 elements at stride 24
    // need 2 * 24 + 12 = 60 bytes. An empty accessor needs none, which also keeps count - 1 from
    // wrapping round.
    const size_t need = f.count ? (f.count - 1) * f.stride + size_t(f.components) * sizeof(float) : 0;
    // The range has to fit both the buffer and the view, and a stride shorter than an element is
    // refused.
    if (f.stride < size_t(f.components) * sizeof(float) || start + need > b.data.size() ||
        a.byteOffset + need > v.byteLength)
        Fail(file, where, "reaches past the end of its buffer");
    f.data = b.data.data() + start;
    return f;
}

// Returns a list of 32-bit indices relative to the primitive's own vertices, whatever width the
// file stores. The caller adds the offset of the primitive within the mesh.
std::vector<uint32_t> ReadIndices(const tinygltf::Model& m, const tinygltf::Primitive& p, size_t vertices,
                                  const std::string& file, const std::string& where) {
    std::vector<uint32_t> out;
    if (p.indices < 0) {
        // Without an index accessor the vertices are taken in order, three to a triangle.
        for (size_t i = 0; i < vertices; ++i) out.push_back(uint32_t(i));
    } else {
        if (size_t(p.indices) >= m.accessors.size()) Fail(file, where, "indices name no accessor");
        const tinygltf::Accessor& a = m.accessors[size_t(p.indices)];
        if (a.type != TINYGLTF_TYPE_SCALAR || a.bufferView < 0 || size_t(a.bufferView) >= m.bufferViews.size())
            Fail(file, where, "indices must be scalars in a buffer view");
        const tinygltf::BufferView& v = m.bufferViews[size_t(a.bufferView)];
        if (v.buffer < 0 || size_t(v.buffer) >= m.buffers.size()) Fail(file, where, "indices name no buffer");
        const tinygltf::Buffer& b = m.buffers[size_t(v.buffer)];
        size_t size = 0;
        switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                size = 1;
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                size = 2;
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                size = 4;
                break;
            default:
                Fail(file, where, "indices must be unsigned bytes, shorts or ints");
        }
        const size_t stride = v.byteStride ? v.byteStride : size;
        const size_t start = v.byteOffset + a.byteOffset;
        // The test of count comes first because count - 1 would wrap round for an empty accessor.
        if (a.count && start + (a.count - 1) * stride + size > b.data.size())
            Fail(file, where, "indices reach past the end of their buffer");
        for (size_t i = 0; i < a.count; ++i) {
            const unsigned char* at = b.data.data() + start + i * stride;
            uint32_t x = 0;
            if (size == 1) x = *at;
            // glTF stores the low byte first, so the bytes 0x34 0x12 give 0x1234. Building the
            // value from bytes also asks for no alignment.
            if (size == 2) x = uint32_t(at[0] | (at[1] << 8));
            if (size == 4) std::memcpy(&x, at, 4);
            out.push_back(x);
        }
    }
    if (out.size() % 3) Fail(file, where, "the index count is not a multiple of three");
    // Checked against this primitive's vertex count before the offset is added; afterwards a bad
    // index could name a vertex of another primitive.
    for (uint32_t i : out)
        if (i >= vertices) Fail(file, where, "an index names a vertex past the end");
    return out;
}

// Merges the primitives of one glTF mesh into a single Mesh, so that it draws as one batch.
// Material differences survive only as vertex colours.
std::shared_ptr<Mesh> ReadMesh(const tinygltf::Model& m, const tinygltf::Mesh& gm, const std::string& file) {
    auto mesh = std::make_shared<Mesh>();
    for (size_t pi = 0; pi < gm.primitives.size(); ++pi) {
        const tinygltf::Primitive& p = gm.primitives[pi];
        const std::string where = "mesh '" + gm.name + "', primitive " + std::to_string(pi);
        // tinygltf uses -1 for a mode that was not set, and glTF's default mode is triangles.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) Fail(file, where, "only triangles are read");
        const auto pos = p.attributes.find("POSITION");
        const auto nor = p.attributes.find("NORMAL");
        if (pos == p.attributes.end() || nor == p.attributes.end())
            Fail(file, where, "needs POSITION and NORMAL attributes");
        const Floats positions = ReadFloats(m, pos->second, file, where + ", POSITION");
        const Floats normals = ReadFloats(m, nor->second, file, where + ", NORMAL");
        if (normals.count != positions.count) Fail(file, where, "NORMAL and POSITION differ in count");
        std::vector<Floats> shapes;
        // Morph targets past the shapes a vertex has room for are ignored, not refused.
        for (size_t t = 0; t < p.targets.size() && t < size_t(Mesh::kBlendShapes); ++t) {
            const auto tp = p.targets[t].find("POSITION");
            if (tp == p.targets[t].end()) continue;
            shapes.push_back(ReadFloats(m, tp->second, file, where + ", morph target " + std::to_string(t)));
            if (shapes.back().count != positions.count) Fail(file, where, "a morph target differs in count");
        }
        // A primitive without a material is white and takes the renderer's colour in full.
        glm::vec4 base(1.0f);
        bool tinted = true;
        if (p.material >= 0) {
            if (size_t(p.material) >= m.materials.size()) Fail(file, where, "names no material");
            const tinygltf::Material& mat = m.materials[size_t(p.material)];
            const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4) base = glm::vec4(float(f[0]), float(f[1]), float(f[2]), float(f[3]));
            // Searching backwards from position 0 can match only at the start: "TintShirt" is
            // tinted, "ShirtTint" is not.
            tinted = mat.name.rfind("Tint", 0) == 0;
        }
        // Base colours are taken as the colours shown, as the game's own colours are.
        const glm::u8vec4 color(glm::round(glm::clamp(glm::vec3(base), 0.0f, 1.0f) * 255.0f), tinted ? 255 : 0);
        // Each primitive counts its vertices from 0, so its indices move up by what is already
        // there: after a first primitive of 100 vertices, index 2 becomes 102.
        const uint32_t first = uint32_t(mesh->vertices.size());
        for (size_t i = 0; i < positions.count; ++i) {
            Mesh::Vertex v;
            v.position = Mirrored(positions.At(i));
            v.normal = glm::normalize(Mirrored(normals.At(i)));
            // Morph targets are offsets from the rest position, and mirroring x is linear, so they
            // are mirrored just as the positions are.
            for (size_t s = 0; s < shapes.size(); ++s) v.shape[s] = Mirrored(shapes[s].At(i));
            v.color = color;
            mesh->vertices.push_back(v);
        }
        for (uint32_t i : ReadIndices(m, p, positions.count, file, where)) mesh->indices.push_back(first + i);
    }
    // Works from the corner normals, so it has to wait until the vertices and indices of all
    // primitives are in.
    mesh->FixWinding();
    return mesh;
}

}  // namespace

std::shared_ptr<const ModelFile> ModelFile::Read(const std::string& file) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    if (!loader.LoadBinaryFromFile(&model, &err, &warn, file))
        throw ContentError(file + ": not a readable glTF binary (" + (err.empty() ? "no reason given" : err) + ")");
    // Holds the meshes as non-const while their far links are still to be set.
    std::map<std::string, std::shared_ptr<Mesh>> read;
    for (size_t i = 0; i < model.meshes.size(); ++i) {
        const tinygltf::Mesh& gm = model.meshes[i];
        if (gm.name.empty()) Fail(file, "mesh " + std::to_string(i), "has no name");
        if (read.count(gm.name)) Fail(file, "mesh '" + gm.name + "'", "the name is used twice");
        read[gm.name] = ReadMesh(model, gm, file);
    }
    constexpr const char* kFar = "@far";
    for (auto& [name, mesh] : read) {
        const size_t at = name.rfind(kFar);
        // The suffix has to end the name: in "Tree@far" it stands at 4, and 4 + 4 is the length 8.
        // "Tree@farm" has length 9 and stays an ordinary mesh.
        if (at == std::string::npos || at + 4 != name.size()) continue;
        const auto base = read.find(name.substr(0, at));
        if (base == read.end()) Fail(file, "mesh '" + name + "'", "is the far version of no mesh");
        // The near mesh shares ownership of its far version, which also stays in the list under
        // its own name.
        base->second->far = mesh;
        base->second->farFrom = kFarFrom;
    }
    auto out = std::make_shared<ModelFile>();
    for (auto& [name, mesh] : read) out->meshes_[name] = mesh;
    return out;
}

std::shared_ptr<const ModelFile> ModelFile::Load(const std::string& contentPath) {
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const ModelFile>> loaded;
    const std::string file = ContentRoot() + "/" + contentPath;
    // Held through the read as well, so two threads asking for the same file cannot both parse it;
    // requests for other files wait too.
    std::lock_guard<std::mutex> hold(lock);
    auto& slot = loaded[file];
    // When Read throws, the slot stays null, so the next call tries the file again.
    if (!slot) slot = Read(file);
    return slot;
}

std::shared_ptr<const Mesh> ModelFile::Find(const std::string& name) const {
    const auto it = meshes_.find(name);
    return it == meshes_.end() ? nullptr : it->second;
}

std::vector<std::string> ModelFile::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, mesh] : meshes_) names.push_back(name);
    return names;
}

}  // namespace bb
