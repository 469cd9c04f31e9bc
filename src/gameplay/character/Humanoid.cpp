#include "src/gameplay/character/Humanoid.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "engine/content/ContentError.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelFile.h"
#include "engine/render/SkinnedMesh.h"

namespace bb::game {

namespace {

constexpr const char* kModel = "models/person.glb";

// The parts every person has, by the joint (or child) that carries them; the
// model may hold a variant "Part.Build" of the ones a build changes.
constexpr const char* kBodyParts[] = {"Hips",     "Spine", "Chest",    "Neck",     "UpperArm",
                                      "LowerArm", "Hand",  "UpperLeg", "LowerLeg", "Foot"};

const ModelFile& Model() {
    // Immutable and shared by every context: the renderer keys its GPU copies by mesh id.
    return *ModelFile::Load(kModel);
}

// The part's name without its side: "UpperArm.L" is an "UpperArm".
std::string Kind(const std::string& object) {
    const size_t dot = object.find('.');
    return dot == std::string::npos ? object : object.substr(0, dot);
}

bool IsBodyPart(const std::string& kind) {
    return std::find(std::begin(kBodyParts), std::end(kBodyParts), kind) != std::end(kBodyParts);
}

// The mesh a part wears in this look: null for no hair or no hat.
std::shared_ptr<const Mesh> PartMesh(const std::string& kind, const HumanoidDef& def) {
    const ModelFile& model = Model();
    std::string name = kind;
    if (kind == "Hair") {
        if (def.hairStyle.empty() || def.hairStyle == "Bald") return nullptr;
        name = "Hair." + def.hairStyle;
    } else if (kind == "Hat") {
        if (def.hat.empty()) return nullptr;
        name = "Hat." + def.hat;
    } else if (IsBodyPart(kind) && !def.build.empty()) {
        name = kind + "." + def.build;
    }
    if (auto mesh = model.Find(name)) return mesh;
    // An unknown build falls back to the regular body; an unknown hair or hat is bad content.
    if (IsBodyPart(kind))
        if (auto mesh = model.Find(kind)) return mesh;
    throw ContentError(kModel + std::string(": the person model has no part '") + name + "' (for " + def.name + ")");
}

// Which of the look's colours a part wears, by the name of the object that carries it.
const glm::vec4& PartColor(const std::string& part, const HumanoidDef& def) {
    const auto is = [&part](const char* prefix) { return part.rfind(prefix, 0) == 0; };
    if (is("Hips") || is("UpperLeg") || is("LowerLeg")) return def.pants;
    // A strong build wears its shirt without sleeves: the arms it is built for show.
    if (is("UpperArm")) return def.build == "Strong" ? def.skin : def.shirt;
    if (is("Spine") || is("Chest")) return def.shirt;
    if (is("Hair")) return def.hair;
    if (is("Hat")) return def.hatColor;
    if (is("Foot")) return def.shoes;
    return def.skin;  // neck, head, lower arms and hands
}

// Whether a renderer under a person is one of its parts (anything else hung on it keeps its look).
bool IsPart(const MeshRenderer& r) {
    static const std::unordered_set<const Mesh*> meshes = [] {
        std::unordered_set<const Mesh*> all;
        for (const std::string& name : Model().Names()) all.insert(Model().Find(name).get());
        return all;
    }();
    const std::string kind = Kind(r.Object().Name());
    if (kind == "Hair" || kind == "Hat") return !r.GetMesh() || meshes.count(r.GetMesh().get());
    return meshes.count(r.GetMesh().get()) > 0;
}

SceneObject& Joint(World& world, SceneObject& parent, const char* name, const glm::vec3& at) {
    SceneObject& joint = world.CreateObject(name, &parent);
    joint.GetTransform().SetLocalPosition(at);
    return joint;
}

void Part(SceneObject& on, const HumanoidDef& def, SkinnedMesh& shapes) {
    auto& r = on.AddComponent<MeshRenderer>(PartMesh(Kind(on.Name()), def), PartColor(on.Name(), def));
    r.shapeSource = &shapes;
    r.rim = def.rim;
}

}  // namespace

bool HumanoidHasPart(const std::string& part) { return Model().Find(part) != nullptr; }

SceneObject& BuildHumanoid(World& world, SceneObject* parent, const HumanoidDef& def) {
    SceneObject& root = world.CreateObject(def.name, parent);
    root.GetTransform().SetLocalScale(glm::vec3(def.size));
    SkinnedMesh& shapes = def.shapes ? *def.shapes : root.AddComponent<SkinnedMesh>();

    SceneObject& hips = Joint(world, root, "Hips", {0, 0.95f, 0});
    // The shadow stays under the hips, which lead the body when it falls.
    root.AddComponent<BlobShadow>().anchor = &hips;
    Part(hips, def, shapes);
    SceneObject& spine = Joint(world, hips, "Spine", {0, 0.08f, 0});
    Part(spine, def, shapes);
    SceneObject& chest = Joint(world, spine, "Chest", {0, 0.2f, 0});
    Part(chest, def, shapes);
    SceneObject& neck = Joint(world, chest, "Neck", {0, 0.3f, 0});
    Part(neck, def, shapes);
    SceneObject& head = Joint(world, neck, "Head", {0, 0.07f, 0});
    Part(head, def, shapes);
    // Hair and a hat only when the look has them: most of a crowd wears no hat.
    for (const char* kind : {"Hair", "Hat"})
        if (PartMesh(kind, def)) Part(world.CreateObject(kind, &head), def, shapes);

    for (const auto& [suffix, side] : {std::pair{".L", -1.0f}, std::pair{".R", 1.0f}}) {
        const std::string s = suffix;
        SceneObject& upperArm = Joint(world, chest, ("UpperArm" + s).c_str(), {side * 0.26f, 0.25f, 0});
        // A relaxed stance: arms slightly away from the body.
        upperArm.GetTransform().SetLocalEulerAngles({0, 0, side * 7.0f});
        Part(upperArm, def, shapes);
        SceneObject& lowerArm = Joint(world, upperArm, ("LowerArm" + s).c_str(), {0, -0.29f, 0});
        Part(lowerArm, def, shapes);
        SceneObject& hand = Joint(world, lowerArm, ("Hand" + s).c_str(), {0, -0.27f, 0});
        Part(hand, def, shapes);

        SceneObject& upperLeg = Joint(world, hips, ("UpperLeg" + s).c_str(), {side * 0.1f, -0.04f, 0});
        Part(upperLeg, def, shapes);
        SceneObject& lowerLeg = Joint(world, upperLeg, ("LowerLeg" + s).c_str(), {0, -0.43f, 0});
        Part(lowerLeg, def, shapes);
        SceneObject& foot = Joint(world, lowerLeg, ("Foot" + s).c_str(), {0, -0.42f, 0});
        Part(foot, def, shapes);
    }
    return root;
}

void DressHumanoid(SceneObject& root, const HumanoidDef& def) {
    SkinnedMesh* shapes = def.shapes ? def.shapes : root.GetComponent<SkinnedMesh>();
    for (MeshRenderer* r : root.ComponentsInTree<MeshRenderer>(true)) {
        if (!IsPart(*r)) continue;
        r->SetMesh(PartMesh(Kind(r->Object().Name()), def));
        r->SetColor(PartColor(r->Object().Name(), def));
        r->shapeSource = shapes;
        r->rim = def.rim;
    }
    // A hair or a hat that the body was built without.
    SceneObject* head = root.FindChild("Hips/Spine/Chest/Neck/Head");
    if (head && shapes)
        for (const char* kind : {"Hair", "Hat"})
            if (!head->FindChild(kind) && PartMesh(kind, def))
                Part(root.GetWorld().CreateObject(kind, head), def, *shapes);
}

}  // namespace bb::game
