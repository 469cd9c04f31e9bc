#include "tools/levelgen/FinaleSection.h"

#include <string>
#include <vector>

#include "tools/levelgen/Scenery.h"

namespace bb::levelgen {

namespace {

using nlohmann::json;
using P = FinalePlaces;

// Layers, as src/shared/PlayLayers.h names them.
constexpr int kPlayerLayer = 8;
constexpr int kFinalNpcLayer = 11;
constexpr int kFinaleZoneLayer = 13;
// The player's body, not its wider bump-detection sphere, sets the zones off.
constexpr const char* kPlayerTag = "Player";

json Vec(float x, float y, float z) { return json::array({x, y, z}); }

json Call(int target, const char* component, const char* op) {
    return {{"target", target}, {"component", component}, {"op", op}};
}

// A volume across the lane that runs its calls once, when a collider of the layer enters.
void Zone(SceneObjects& scene, const char* name, int parent, json position, json size, int layer, json calls,
          const char* tag = "") {
    scene.Add(
        {{"name", name},
         {"parent", parent},
         {"layer", kFinaleZoneLayer},
         {"position", std::move(position)},
         {"components",
          json::array({{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", std::move(size)}}}},
                       {{"type", "FinaleTrigger"},
                        {"fields",
                         {{"collisionMask", json::array({layer})}, {"tag", tag}, {"onEnter", std::move(calls)}}}}})}});
}

// A flat box from z over length: solid ground, or the water's surface (drawn only).
void Slab(SceneObjects& scene, const char* name, int parent, float z, float length, const char* color, bool solid) {
    json components = json::array(
        {{{"type", "MeshRenderer"}, {"fields", {{"primitive", "Box"}, {"color", color}, {"castShadows", false}}}}});
    if (solid) components.push_back({{"type", "BoxCollider"}, {"fields", {{"size", Vec(1, 1, 1)}}}});
    scene.Add({{"name", name},
               {"parent", parent},
               {"position", Vec(0, solid ? -0.05f : -1.6f, z + length * 0.5f)},
               {"scale", Vec(solid ? 18.0f : 90.0f, 0.1f, length)},
               {"components", std::move(components)}});
}

}  // namespace

void WriteFinale(SceneObjects& scene, const LevelLayout& l, int& index) {
    const int root = scene.Add({{"name", "Finale"}, {"position", Vec(0, 0, l.length)}});

    // A fixed side view of the punch, live from the punch zone on.
    const int finalCam = scene.Add({{"name", "Final Camera"},
                                    {"parent", root},
                                    {"position", Vec(11, 6.5f, P::kFinalNpc - 10)},
                                    {"rotation", Vec(15, -53, 0)},
                                    {"components", json::array({{{"type", "VirtualCamera"}}})}});
    // Follows the final character's flight (its launch effect switches it on), then the landing block's label.
    const int punchCam = scene.Add(
        {{"name", "Punch Camera"},
         {"parent", root},
         {"rotation", Vec(24, -32, 0)},
         {"components",
          json::array({{{"type", "VirtualCamera"}, {"enabled", false}},
                       {{"type", "FollowFraming"},
                        {"fields",
                         {{"cameraDistance", 13}, {"damping", 0.12f}, {"trackedObjectOffset", Vec(0, 0.5f, 0)}}}}})}});
    const int ender = scene.Add(
        {{"name", "Ender Sequence"},
         {"parent", root},
         {"components", json::array({{{"type", "LevelEnderSequence"}, {"fields", {{"finalCam", finalCam}}}}})}});

    // The run-up: ground to the final character's stand, three small characters that charge the punch.
    // The lane's own ground reaches 5 past the line.
    const Theme& theme = LevelTheme(l);
    Slab(scene, "Run-up", root, 5, P::kStandEnd - 5, theme.runUp, true);
    Zone(scene, "End Line Zone", root, Vec(0, 1, 0.5f), Vec(18, 2, 1), kPlayerLayer,
         json::array({Call(ender, "LevelEnderSequence", "PassedLine")}), kPlayerTag);
    // The small characters of the level's run-up, or the classic three.
    std::vector<FinaleLayout::Small> smalls = l.finale.smalls;
    if (smalls.empty())
        for (int i = 0; i < 3; ++i) smalls.push_back({P::kClassicX[i], P::kRunUp[i]});
    for (const FinaleLayout::Small& s : smalls) {
        scene.Add({{"template", "templates/Crowd Character"},
                   {"name", "Final Small " + std::to_string(index)},
                   {"tag", "FinalSmallNPC"},
                   {"parent", root},
                   {"position", Vec(s.x, 0, s.z)},
                   {"overrides", json::array({{{"component", "CharacterBody"},
                                               {"fields", {{"shirt", "#FFFFFF"}, {"pants", "#E6B800"}}}}})}});
        ++index;
    }
    // What guards them: characters too large to knock, and blocks.
    for (const CrowdDef& g : l.finale.guards) {
        scene.Add({{"template", "templates/Crowd Character"},
                   {"name", "Finale Guard " + std::to_string(index)},
                   {"parent", root},
                   {"position", Vec(g.x, 0, g.z)},
                   {"overrides",
                    json::array({{{"component", "BumpableNPC"}, {"fields", {{"startSizeAddition", g.sizeAddition}}}},
                                 {{"component", "CharacterBody"}, {"fields", {{"shirt", "#8C1A1A"}}}}})}});
        ++index;
    }
    for (const ObstacleDef& o : l.finale.guardBlocks) {
        scene.Add({{"template", "templates/Obstacle Static"},
                   {"name", "Finale Block " + std::to_string(index)},
                   {"parent", root},
                   {"position", Vec(o.x, 0, o.z)}});
        ++index;
    }
    Zone(scene, "Punch Zone", root, Vec(0, 1, P::kPunchZone), Vec(18, 2, 1), kPlayerLayer,
         json::array({Call(ender, "LevelEnderSequence", "BeginEnd")}), kPlayerTag);
    Zone(scene, "Halt Zone", root, Vec(0, 1, P::kHaltZone), Vec(18, 2, 1), kPlayerLayer,
         json::array(
             {Call(ender, "LevelEnderSequence", "HaltIfNotHalted"), Call(ender, "LevelEnderSequence", "BeginPunch")}),
         kPlayerTag);
    scene.Add({{"template", "templates/Final NPC"},
               {"name", "Final NPC"},
               {"parent", root},
               {"position", Vec(0, 0, P::kFinalNpc)},
               {"overrides", json::array({{{"component", "FinalNPCRig"}, {"fields", {{"flightCamera", punchCam}}}}})}});

    // The meter path over the water, laid out by its grid as the builder adds blocks.
    // The water under the path: it moves, and what falls in splashes.
    scene.Add(
        {{"name", "Water"},
         {"parent", root},
         {"position", Vec(0, -1.55f, P::kStandEnd + 60)},
         {"components",
          json::array(
              {{{"type", "Water"},
                {"fields",
                 {{"size", json::array({90, 120})}, {"deep", theme.waterDeep}, {"shallow", theme.waterShallow}}}}})}});
    const int path = scene.Add({{"name", "Meter Path"},
                                {"parent", root},
                                {"position", Vec(0, 0, P::kPathStart)},
                                {"components", json::array({{{"type", "SimpleObjectGrid"},
                                                             {"fields",
                                                              {{"workInPlayMode", true},
                                                               {"direction", "Blue"},
                                                               {"lockedAxis", "All"},
                                                               {"alignment", "Sided"},
                                                               {"spacing", P::kBlockSpacing},
                                                               {"prefix", "Meter"}}}}})}});
    scene.Add(
        {{"name", "Meter Builder"},
         {"parent", root},
         {"components",
          json::array(
              {{{"type", "MeterBlockPrepper"},
                {"fields",
                 {{"meterBlockTemplate", "templates/Meter Block"}, {"meterPath", path}, {"punchCam", punchCam}}}}})}});
    // Short of the path, or past its end: the final character falls in the water. The zone reaches far
    // past the path, wide and deep, so that no flight the settings allow passes over or through it in
    // one physics step; the ender's time limit after the punch ends whatever still escapes.
    Zone(scene, "Fail Zone", root, Vec(0, -2.0f - P::kFailDepth * 0.5f, P::kStandEnd + P::kFailLength * 0.5f),
         Vec(P::kFailWidth, P::kFailDepth, P::kFailLength), kFinalNpcLayer,
         json::array({Call(ender, "LevelEnderSequence", "EndLevelFail")}));
}

}  // namespace bb::levelgen
