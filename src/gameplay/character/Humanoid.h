#pragma once
#include <string>

#include <glm/vec4.hpp>

namespace bb {
class SceneObject;
class SkinnedMesh;
class World;
}  // namespace bb

namespace bb::game {

// What a rounded low-poly person looks like: the parts of the person model
// (content/models/person.glb, written by tools/models), their colours, and
// which build, hair and hat it wears. Size 1 stands about 1.8 units tall.
struct HumanoidDef {
    std::string name = "Character";
    float size = 1.0f;
    glm::vec4 skin{0.96f, 0.76f, 0.62f, 1.0f};
    glm::vec4 hair{0.25f, 0.16f, 0.10f, 1.0f};
    glm::vec4 shirt{0.20f, 0.50f, 0.90f, 1.0f};
    glm::vec4 pants{0.18f, 0.20f, 0.30f, 1.0f};
    glm::vec4 shoes{0.12f, 0.12f, 0.12f, 1.0f};
    glm::vec4 hatColor{0.9f, 0.2f, 0.2f, 1.0f};
    std::string build;                // "" (regular), "Heavy" or "Strong": the torso, arms and legs worn
    std::string hairStyle = "Short";  // "Short", "Long", "Bun", "Spiky" or "Bald"
    std::string hat;                  // "" (none), "Cap", "Beanie", "Crown", "TopHat" or "Bow"
    float rim = 0.0f;                 // the light on its outline (MeshRenderer::rim), 0 to 1
    // The blend-shape weights the parts read; null gives the body root a SkinnedMesh of its own.
    SkinnedMesh* shapes = nullptr;
};

// Builds a person under parent (top level when null) and returns its body
// root, which carries the SkinnedMesh with the blend-shape weights (shape 0
// body bulge, shape 1 angry look; unless def.shapes names other weights) and
// a BlobShadow that follows the hips. Under Head hang "Hair" and "Hat" when the
// look has them (DressHumanoid adds them to a body built without; a later
// look without them leaves their renderers drawing nothing).
// The joints are child objects with the rig's names: Hips → Spine → Chest →
// Neck → Head; Chest → UpperArm.L → LowerArm.L → Hand.L (and .R); Hips →
// UpperLeg.L → LowerLeg.L → Foot.L (and .R). +z is forward, +y up, +x the
// character's right, feet at local y 0. Every part shares its mesh with the
// same part of every other person, so the renderer draws a crowd in a fixed
// number of instanced calls.
SceneObject& BuildHumanoid(World& world, SceneObject* parent, const HumanoidDef& def);
// Gives a person built before the colours, build, hair, hat and blend-shape
// weights of another look (its name and size stay): a body handed from one
// character to another, or a hero changing outfit.
void DressHumanoid(SceneObject& root, const HumanoidDef& def);
// Whether the person model has a part of this name ("Hat.Cap", "Hair.Long"):
// an outfit's choice is checked with it. Throws ContentError when the model
// file cannot be read.
bool HumanoidHasPart(const std::string& part);

}  // namespace bb::game
