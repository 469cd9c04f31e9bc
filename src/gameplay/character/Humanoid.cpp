#include "src/gameplay/character/Humanoid.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMesh.h"

namespace bb::game {

namespace {

// The shared part meshes, in mesh space of the joint that carries them.
// Limbs hang along -y from their joint.
struct HumanoidMeshes {
    std::shared_ptr<Mesh> pelvis, belly, chest, neck, head, hair, face;
    std::shared_ptr<Mesh> upperArm, lowerArm, hand, upperLeg, lowerLeg, foot;
};

// Moves every vertex by offset and gives it a body-bulge shape that pushes
// it away from the part's vertical axis by a fraction of its distance.
std::shared_ptr<Mesh> Placed(std::shared_ptr<Mesh> mesh, const glm::vec3& offset, float bulge,
                             float forwardBulge = 0.0f) {
    for (Mesh::Vertex& v : mesh->vertices) {
        v.shape[0] = glm::vec3(v.position.x, 0.0f, v.position.z) * bulge;
        if (v.position.z > 0.0f) v.shape[0].z += v.position.z * forwardBulge;
        v.position += offset;
    }
    return mesh;
}

std::shared_ptr<Mesh> MakeHair() {
    // The upper part of a sphere, tilted back so that the forehead shows.
    auto sphere = Mesh::Sphere(0.145f, 8, 5);
    auto hair = std::make_shared<Mesh>();
    const glm::quat tilt = glm::angleAxis(glm::radians(-18.0f), glm::vec3(1, 0, 0));
    std::vector<int> remap(sphere->vertices.size(), -1);
    for (size_t i = 0; i + 2 < sphere->indices.size(); i += 3) {
        bool keep = true;
        for (int k = 0; k < 3; ++k) keep = keep && sphere->vertices[sphere->indices[i + size_t(k)]].position.y > -0.03f;
        if (!keep) continue;
        for (int k = 0; k < 3; ++k) {
            const uint32_t src = sphere->indices[i + size_t(k)];
            if (remap[src] < 0) {
                const Mesh::Vertex& v = sphere->vertices[src];
                remap[src] = int(hair->Add(tilt * v.position + glm::vec3(0, 0.1f, -0.01f), tilt * v.normal));
            }
            hair->indices.push_back(uint32_t(remap[src]));
        }
    }
    return hair;
}

// A flat rectangle facing +z, for the features drawn on the front of the head.
std::shared_ptr<Mesh> Feature(float width, float height) {
    auto quad = std::make_shared<Mesh>();
    const glm::vec3 n(0, 0, 1);
    const float w = width * 0.5f, h = height * 0.5f;
    const uint32_t a = quad->Add({-w, -h, 0}, n), b = quad->Add({w, -h, 0}, n);
    const uint32_t c = quad->Add({w, h, 0}, n), d = quad->Add({-w, h, 0}, n);
    quad->Quad(a, b, c, d);
    quad->FixWinding();
    return quad;
}

std::shared_ptr<Mesh> MakeFace() {
    // Flat features just in front of the head's surface; only the front is ever seen.
    auto face = std::make_shared<Mesh>();
    for (float side : {-1.0f, 1.0f}) {
        face->Append(*Feature(0.036f, 0.05f), {side * 0.048f, 0.105f, 0.127f});
        // Brows: the angry shape pulls their inner ends down and lifts the outer ones.
        auto brow = Feature(0.066f, 0.018f);
        for (Mesh::Vertex& v : brow->vertices) v.shape[1].y = v.position.x * side > 0 ? 0.012f : -0.03f;
        face->Append(*brow, {side * 0.05f, 0.16f, 0.118f});
    }
    auto mouth = Feature(0.06f, 0.015f);
    for (Mesh::Vertex& v : mouth->vertices) v.shape[1] = glm::vec3(-v.position.x * 0.3f, -0.004f, 0.0f);
    face->Append(*mouth, {0.0f, 0.04f, 0.122f});
    return face;
}

const HumanoidMeshes& Meshes() {
    // Immutable and shared by every context: the renderer keys its GPU copies by mesh id.
    static const HumanoidMeshes meshes = [] {
        HumanoidMeshes m;
        m.pelvis = Placed(Mesh::Box({0.34f, 0.2f, 0.22f}), {0, -0.02f, 0}, 0.35f);
        m.belly = Placed(Mesh::Cylinder(0.16f, 0.24f, 8, false), {0, 0.1f, 0}, 0.55f, 0.6f);
        m.chest = Placed(Mesh::Box({0.42f, 0.32f, 0.24f}), {0, 0.15f, 0}, 0.3f, 0.3f);
        m.neck = Placed(Mesh::Cylinder(0.05f, 0.12f, 6, false), {0, 0.03f, 0}, 0.4f);
        m.head = Placed(Mesh::Sphere(0.13f, 8, 5), {0, 0.1f, 0}, 0.08f);
        m.hair = MakeHair();
        m.face = MakeFace();
        m.upperArm = Placed(Mesh::Capsule(0.058f, 0.32f, 6, 1), {0, -0.14f, 0}, 0.6f);
        m.lowerArm = Placed(Mesh::Capsule(0.05f, 0.29f, 6, 1), {0, -0.13f, 0}, 0.5f);
        m.hand = Placed(Mesh::Box({0.08f, 0.1f, 0.06f}), {0, -0.04f, 0}, 0.3f);
        m.upperLeg = Placed(Mesh::Capsule(0.078f, 0.47f, 6, 1), {0, -0.21f, 0}, 0.6f);
        m.lowerLeg = Placed(Mesh::Capsule(0.064f, 0.45f, 6, 1), {0, -0.2f, 0}, 0.45f);
        m.foot = Placed(Mesh::Box({0.11f, 0.08f, 0.22f}), {0, -0.02f, 0.05f}, 0.2f);
        return m;
    }();
    return meshes;
}

SceneObject& Joint(World& world, SceneObject& parent, const char* name, const glm::vec3& at) {
    SceneObject& joint = world.CreateObject(name, &parent);
    joint.GetTransform().SetLocalPosition(at);
    return joint;
}

// Which of the look's colours a part wears, by the name of the object that carries it.
const glm::vec4& PartColor(const std::string& part, const HumanoidDef& def) {
    const auto is = [&part](const char* prefix) { return part.rfind(prefix, 0) == 0; };
    if (is("Hips") || is("UpperLeg") || is("LowerLeg")) return def.pants;
    if (is("Spine") || is("Chest") || is("UpperArm")) return def.shirt;
    if (is("Hair")) return def.hair;
    if (is("Face")) return def.face;
    if (is("Foot")) return def.shoes;
    return def.skin;  // neck, head, lower arms and hands
}

void Part(SceneObject& on, const std::shared_ptr<Mesh>& mesh, const HumanoidDef& def, SkinnedMesh& shapes) {
    auto& r = on.AddComponent<MeshRenderer>(mesh, PartColor(on.Name(), def));
    r.shapeSource = &shapes;
}

}  // namespace

SceneObject& BuildHumanoid(World& world, SceneObject* parent, const HumanoidDef& def) {
    const HumanoidMeshes& m = Meshes();
    SceneObject& root = world.CreateObject(def.name, parent);
    root.GetTransform().SetLocalScale(glm::vec3(def.size));
    SkinnedMesh& shapes = def.shapes ? *def.shapes : root.AddComponent<SkinnedMesh>();

    SceneObject& hips = Joint(world, root, "Hips", {0, 0.95f, 0});
    // The shadow stays under the hips, which lead the body when it falls.
    root.AddComponent<BlobShadow>().anchor = &hips;
    Part(hips, m.pelvis, def, shapes);
    SceneObject& spine = Joint(world, hips, "Spine", {0, 0.08f, 0});
    Part(spine, m.belly, def, shapes);
    SceneObject& chest = Joint(world, spine, "Chest", {0, 0.2f, 0});
    Part(chest, m.chest, def, shapes);
    SceneObject& neck = Joint(world, chest, "Neck", {0, 0.3f, 0});
    Part(neck, m.neck, def, shapes);
    SceneObject& head = Joint(world, neck, "Head", {0, 0.07f, 0});
    Part(head, m.head, def, shapes);
    Part(world.CreateObject("Hair", &head), m.hair, def, shapes);
    Part(world.CreateObject("Face", &head), m.face, def, shapes);

    for (const auto& [suffix, side] : {std::pair{".L", -1.0f}, std::pair{".R", 1.0f}}) {
        const std::string s = suffix;
        SceneObject& upperArm = Joint(world, chest, ("UpperArm" + s).c_str(), {side * 0.26f, 0.25f, 0});
        // A relaxed stance: arms slightly away from the body.
        upperArm.GetTransform().SetLocalEulerAngles({0, 0, side * 7.0f});
        Part(upperArm, m.upperArm, def, shapes);
        SceneObject& lowerArm = Joint(world, upperArm, ("LowerArm" + s).c_str(), {0, -0.29f, 0});
        Part(lowerArm, m.lowerArm, def, shapes);
        SceneObject& hand = Joint(world, lowerArm, ("Hand" + s).c_str(), {0, -0.27f, 0});
        Part(hand, m.hand, def, shapes);

        SceneObject& upperLeg = Joint(world, hips, ("UpperLeg" + s).c_str(), {side * 0.1f, -0.04f, 0});
        Part(upperLeg, m.upperLeg, def, shapes);
        SceneObject& lowerLeg = Joint(world, upperLeg, ("LowerLeg" + s).c_str(), {0, -0.43f, 0});
        Part(lowerLeg, m.lowerLeg, def, shapes);
        SceneObject& foot = Joint(world, lowerLeg, ("Foot" + s).c_str(), {0, -0.42f, 0});
        Part(foot, m.foot, def, shapes);
    }
    return root;
}

void DressHumanoid(SceneObject& root, const HumanoidDef& def) {
    const HumanoidMeshes& m = Meshes();
    const Mesh* const parts[] = {m.pelvis.get(),   m.belly.get(),    m.chest.get(),    m.neck.get(),     m.head.get(),
                                 m.hair.get(),     m.face.get(),     m.upperArm.get(), m.lowerArm.get(), m.hand.get(),
                                 m.upperLeg.get(), m.lowerLeg.get(), m.foot.get()};
    SkinnedMesh* shapes = def.shapes ? def.shapes : root.GetComponent<SkinnedMesh>();
    for (MeshRenderer* r : root.ComponentsInTree<MeshRenderer>(true)) {
        // The person's own parts; anything else hung on it keeps its look.
        if (std::find(std::begin(parts), std::end(parts), r->GetMesh().get()) == std::end(parts)) continue;
        r->SetColor(PartColor(r->Object().Name(), def));
        r->shapeSource = shapes;
    }
}

}  // namespace bb::game
