#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace bb {
class SceneObject;
class World;
}  // namespace bb

namespace bb::game {

// Layers of the play scenes, matching the masks of "GameSOs/Game Settings".
struct PlayLayers {
    static constexpr int kGround = 0;
    static constexpr int kPlayer = 8;
    static constexpr int kCrowd = 9;
    static constexpr int kObstacle = 10;
    static constexpr int kRagdoll = 12;
};

// One crowd character of a level.
struct CrowdDef {
    float x = 0, z = 0;
    float sizeAddition = 0;
    float followOffset = 0;  // lateral chase offset, used when overrideX is set
    bool overrideX = false;
    bool lastPath = false;
};

enum class ObstacleKind { Static, Swinging, Hovering };

// One obstacle of a level.
struct ObstacleDef {
    ObstacleKind kind = ObstacleKind::Static;
    float x = 0, z = 0;
};

// Where everything of a level stands; shared by the code builder and the level generator.
struct LevelLayout {
    float length = 0;  // the end line's z
    float forwardSpeed = 0, forwardSpeedMax = 0;  // both 0: the shipped tuning
    std::vector<CrowdDef> crowd;
    std::vector<ObstacleDef> obstacles;
};

// Builds the play scenes in code, from the code equivalents of the player,
// crowd and obstacle templates: used until the content files carry them.
struct LevelBuilder {
    LevelBuilder() = delete;

    // Degrees the follow camera looks down at the player.
    static constexpr float kCameraPitch = 32.0f;

    // Which layers meet in the physics world: only the pairs the play needs,
    // so a standing crowd's triggers cost nothing among themselves.
    static void ConfigureLayers();
    // The game scene: state holder, points, run starter, input, camera rig, screen effects.
    static void BuildGameScene(World& world);
    // The player on the lane's start line.
    static SceneObject& BuildPlayer(World& world);
    static SceneObject& BuildCrowdCharacter(World& world, const CrowdDef& def, int index);
    static SceneObject& BuildObstacle(World& world, ObstacleKind kind, float x, float z, int index);
    // A lane of this length with ground and an end line.
    static SceneObject& BuildLane(World& world, float length);

    // The first playable level: a lane, 60 crowd characters and 8 obstacles.
    static LevelLayout FirstLevelLayout();
    // The crowd benchmark level: n characters on a lane of 0.5 n, drawn with the
    // 31-bit generator from seed 12345 (x, z, size addition, follow offset), at speed 12.
    static LevelLayout CrowdLevelLayout(int n);
    // Both scenes of a level: the game scene, then the lane, player and its contents.
    static void BuildLevel(World& world, const LevelLayout& layout);
    static void BuildFirstLevel(World& world) { BuildLevel(world, FirstLevelLayout()); }
    static void BuildCrowdLevel(World& world, int n) { BuildLevel(world, CrowdLevelLayout(n)); }
};

}  // namespace bb::game
