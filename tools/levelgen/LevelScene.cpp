#include "tools/levelgen/LevelScene.h"

#include <iterator>
#include <string>

#include "tools/levelgen/FinaleSection.h"
#include "tools/levelgen/Scenery.h"

namespace bb::levelgen {

namespace {

using nlohmann::json;

// Degrees the follow camera looks down at the player.
constexpr float kCameraPitch = 32.0f;
// The crowd's looks come from its shared wardrobe (content/GameSOs/Crowd Looks.json): a
// character stores only its number, the index-th of the lane, so neighbours differ.
json CrowdLook(int index) { return {{"look", index}}; }
// Beyond this many characters a scene file is written on one line: nobody reads it, and it loads faster.
constexpr size_t kIndentedCrowdMax = 200;

json Vec(float x, float y, float z) { return json::array({x, y, z}); }

const char* KindName(ObstacleKind kind) {
    switch (kind) {
        case ObstacleKind::Static:
            return "Static";
        case ObstacleKind::Swinging:
            return "Swinging";
        case ObstacleKind::Hovering:
            return "Hovering";
    }
    return "Static";
}

}  // namespace

int SceneObjects::Add(json object) {
    const int id = nextId_++;
    object["id"] = id;
    objects_.push_back(std::move(object));
    return id;
}

void WriteShell(SceneObjects& scene) {
    // The managers, input, camera and screens come from the game scene, loaded first.
    scene.Add({{"template", "templates/Player"}});
    // Pitched down, so the camera looks at the player from above the chasing crowd.
    scene.Add({{"name", "Follow Camera"},
               {"rotation", Vec(kCameraPitch, 0, 0)},
               {"components", json::array({{{"type", "VirtualCamera"}},
                                           {{"type", "FollowFraming"},
                                            {"fields", {{"trackedObjectOffset", Vec(0, 1, 0)}, {"damping", 0.08f}}}},
                                           {{"type", "SetPlayerFollowerCamera"}}})}});
}

void WriteLane(SceneObjects& scene, const LevelLayout& l) {
    const int lane = scene.Add({{"name", "Lane"}});
    scene.Add(
        {{"name", "Ground"},
         {"parent", lane},
         {"position", Vec(0, -0.05f, l.length * 0.5f - 10)},
         {"scale", Vec(18, 0.1f, l.length + 30)},
         {"components",
          json::array({{{"type", "MeshRenderer"},
                        {"fields", {{"primitive", "Box"}, {"color", LevelTheme(l).lane}, {"castShadows", false}}}},
                       {{"type", "BoxCollider"}, {"fields", {{"size", Vec(1, 1, 1)}}}}})}});
    scene.Add({{"name", "End Line"},
               {"tag", "EndLevelPoint"},
               {"parent", lane},
               {"position", Vec(0, 0, l.length)},
               {"scale", Vec(16, 0.05f, 0.6f)},
               {"components",
                json::array({{{"type", "MeshRenderer"}, {"fields", {{"primitive", "Box"}, {"color", "#FFFFFF"}}}}})}});
}

void WriteCrowd(SceneObjects& scene, const LevelLayout& l, int& index) {
    for (const CrowdDef& d : l.crowd) {
        json npc = {{"startSizeAddition", d.sizeAddition}, {"lastPathNPC", d.lastPath}};
        if (d.overrideX) {
            npc["overrideXRange"] = true;
            npc["xRangeOverride"] = d.followOffset;
        }
        scene.Add({{"template", "templates/Crowd Character"},
                   {"name", "Crowd " + std::to_string(index)},
                   {"position", Vec(d.x, 0, d.z)},
                   {"overrides", json::array({{{"component", "BumpableNPC"}, {"fields", npc}},
                                              {{"component", "CharacterBody"}, {"fields", CrowdLook(index)}}})}});
        ++index;
    }
}

void WriteObstacles(SceneObjects& scene, const LevelLayout& l, int& index) {
    for (const ObstacleDef& o : l.obstacles) {
        json inst = {{"template", std::string("templates/Obstacle ") + KindName(o.kind)},
                     {"name", "Obstacle " + std::to_string(index)},
                     {"position", Vec(o.x, 0, o.z)}};
        // A swinging block swings toward the centre; neighbours swing out of step.
        if (o.kind == ObstacleKind::Swinging)
            inst["overrides"] =
                json::array({{{"object", 2},
                              {"component", "ObstacleBackForth"},
                              {"fields", {{"dist", o.x > 0 ? -5.0f : 5.0f}, {"delay", 0.2f * float(index % 4)}}}}});
        scene.Add(std::move(inst));
        ++index;
    }
}

json LevelScene(const LevelLayout& layout) {
    SceneObjects scene;
    WriteShell(scene);
    WriteLane(scene, layout);
    WriteScenery(scene, layout);
    int index = 0;  // crowd and obstacles are numbered in one run
    WriteCrowd(scene, layout, index);
    WriteObstacles(scene, layout, index);
    WriteFinale(scene, layout, index);
    return scene.Scene();
}

std::string LevelSceneText(const LevelLayout& layout) {
    return LevelScene(layout).dump(layout.crowd.size() > kIndentedCrowdMax ? -1 : 1) + "\n";
}

}  // namespace bb::levelgen
