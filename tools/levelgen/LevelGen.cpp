// levelgen: writes level scenes for the content folder.
//
//   levelgen first [FILE]      the first playable level (content/scenes/Level_1.json by default)
//   levelgen crowd N [FILE]    N crowd characters on a lane of 0.5 N (the crowd benchmark level)
//
// A level scene holds the game scene (an instance of "templates/Game Scene"),
// the player, the follow camera, the lane with its end line, and instances
// of the crowd and obstacle templates. The layouts are the ones the game
// builds in code (LevelBuilder), so a generated level plays the same.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "src/game/LevelBuilder.h"

namespace {

using nlohmann::json;
using bb::game::LevelLayout;
using bb::game::ObstacleKind;

constexpr float kCameraPitch = bb::game::LevelBuilder::kCameraPitch;
const char* const kShirts[] = {"#D94D4D", "#4DA659", "#F2BF33", "#8C59CC", "#40B3CC", "#E6802F"};

json Vec(float x, float y, float z) { return json::array({x, y, z}); }

json LevelScene(const LevelLayout& l) {
    json objects = json::array();
    int id = 1;
    if (l.forwardSpeed > 0 || l.forwardSpeedMax > 0)  // first, before anything loads the settings
        objects.push_back({{"id", id++}, {"name", "Level Tuning"},
                           {"components", json::array({{{"type", "LevelTuning"},
                                                        {"fields", {{"forwardSpeed", l.forwardSpeed},
                                                                    {"forwardSpeedMax", l.forwardSpeedMax}}}}})}});
    objects.push_back({{"id", id++}, {"template", "templates/Game Scene"}});
    objects.push_back({{"id", id++}, {"template", "templates/Player"}});
    // Pitched down, so the camera looks at the player from above the chasing crowd.
    objects.push_back({{"id", id++}, {"name", "Follow Camera"}, {"rotation", Vec(kCameraPitch, 0, 0)},
                       {"components", json::array({{{"type", "VirtualCamera"}},
                                                   {{"type", "FollowFraming"},
                                                    {"fields", {{"trackedObjectOffset", Vec(0, 1, 0)}, {"damping", 0.08f}}}},
                                                   {{"type", "SetPlayerFollowerCamera"}}})}});
    const int lane = id++;
    objects.push_back({{"id", lane}, {"name", "Lane"}});
    objects.push_back({{"id", id++}, {"name", "Ground"}, {"parent", lane},
                       {"position", Vec(0, -0.05f, l.length * 0.5f - 10)}, {"scale", Vec(18, 0.1f, l.length + 30)},
                       {"components", json::array({{{"type", "MeshRenderer"},
                                                    {"fields", {{"primitive", "Box"}, {"color", "#8CCC8C"}}}},
                                                   {{"type", "BoxCollider"}, {"fields", {{"size", Vec(1, 1, 1)}}}}})}});
    objects.push_back({{"id", id++}, {"name", "End Line"}, {"tag", "EndLevelPoint"}, {"parent", lane},
                       {"position", Vec(0, 0, l.length)}, {"scale", Vec(16, 0.05f, 0.6f)},
                       {"components", json::array({{{"type", "MeshRenderer"},
                                                    {"fields", {{"primitive", "Box"}, {"color", "#FFFFFF"}}}},
                                                   {{"type", "LaneEnd"}}})}});
    int index = 0;
    for (const auto& d : l.crowd) {
        json npc = {{"startSizeAddition", d.sizeAddition}, {"lastPathNPC", d.lastPath}};
        if (d.overrideX) npc["overrideXRange"] = true, npc["xRangeOverride"] = d.followOffset;
        objects.push_back(
            {{"id", id++}, {"template", "templates/Crowd Character"}, {"name", "Crowd " + std::to_string(index)},
             {"position", Vec(d.x, 0, d.z)},
             {"overrides", json::array({{{"component", "BumpableNPC"}, {"fields", npc}},
                                        {{"component", "CharacterBody"},
                                         {"fields", {{"shirt", kShirts[index % 6]}}}}})}});
        ++index;
    }
    for (const auto& o : l.obstacles) {
        const char* kind = o.kind == ObstacleKind::Static     ? "Static"
                           : o.kind == ObstacleKind::Swinging ? "Swinging"
                                                              : "Hovering";
        json inst = {{"id", id++}, {"template", std::string("templates/Obstacle ") + kind},
                     {"name", "Obstacle " + std::to_string(index)}, {"position", Vec(o.x, 0, o.z)}};
        if (o.kind == ObstacleKind::Swinging)
            inst["overrides"] = json::array({{{"object", 2}, {"component", "ObstacleBackForth"},
                                              {"fields", {{"dist", o.x > 0 ? -5.0f : 5.0f},
                                                          {"delay", 0.2f * float(index % 4)}}}}});
        objects.push_back(inst);
        ++index;
    }
    return {{"objects", objects}};
}

int Usage() {
    std::fprintf(stderr, "usage: levelgen first [FILE] | levelgen crowd N [FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string mode = argv[1];
    LevelLayout layout;
    std::string out;
    if (mode == "first") {
        layout = bb::game::LevelBuilder::FirstLevelLayout();
        out = argc > 2 ? argv[2] : std::string(BIGBUMP_SOURCE_DIR) + "/content/scenes/Level_1.json";
    } else if (mode == "crowd" && argc > 2) {
        char* end = nullptr;
        const long n = std::strtol(argv[2], &end, 10);
        if (*end || n < 1 || n > 1000000) {
            std::fprintf(stderr, "levelgen: N must be a whole number from 1 to 1000000, not '%s'\n", argv[2]);
            return 2;
        }
        layout = bb::game::LevelBuilder::CrowdLevelLayout(int(n));
        out = argc > 3 ? argv[3] : std::string(BIGBUMP_SOURCE_DIR) + "/content/scenes/Crowd_" + argv[2] + ".json";
    } else {
        return Usage();
    }
    const json scene = LevelScene(layout);
    std::ofstream f(out);
    if (!(f << scene.dump(layout.crowd.size() > 200 ? -1 : 1) << "\n")) {
        std::fprintf(stderr, "levelgen: cannot write '%s'\n", out.c_str());
        return 1;
    }
    std::printf("levelgen: wrote %s (%zu crowd characters, %zu obstacles, lane %.1f)\n", out.c_str(),
                layout.crowd.size(), layout.obstacles.size(), double(layout.length));
    return 0;
}
