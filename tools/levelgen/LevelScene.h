#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "tools/levelgen/LevelLayout.h"

namespace bb::levelgen {

// The objects of a scene file being written. Each object gets the next id,
// in the order added, which is the order the loader builds them in.
class SceneObjects {
public:
    // Adds the object (without "id") and returns the id it got, for its children's "parent".
    int Add(nlohmann::json object);
    nlohmann::json Scene() const { return {{"objects", objects_}}; }

private:
    nlohmann::json objects_ = nlohmann::json::array();
    int nextId_ = 1;
};

// A level scene holds, in this order: the level's tuning (when it has its
// own speeds), the game scene (an instance of "templates/Game Scene"), the
// player, the follow camera, the lane with its ground and end line, the crowd
// characters and the obstacles, as instances of their templates, and the
// end of the lane (tools/levelgen/FinaleSection.h).
nlohmann::json LevelScene(const LevelLayout& layout);
// The scene as its file holds it: indented, except for a large crowd.
std::string LevelSceneText(const LevelLayout& layout);

// The sections of a level scene, in the order LevelScene writes them.
void WriteShell(SceneObjects& scene);
void WriteLane(SceneObjects& scene, const LevelLayout& layout);
void WriteCrowd(SceneObjects& scene, const LevelLayout& layout, int& index);
void WriteObstacles(SceneObjects& scene, const LevelLayout& layout, int& index);

}  // namespace bb::levelgen
