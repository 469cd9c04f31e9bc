#pragma once
#include <vector>

namespace bb::levelgen {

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

// Where everything of a level stands: what a level author decides, before it
// is written as a scene of template instances.
struct LevelLayout {
    float length = 0;  // the end line's z
    std::vector<CrowdDef> crowd;
    std::vector<ObstacleDef> obstacles;
};

// The first playable level: the first level of the shipped campaign (Campaign.h).
LevelLayout FirstLevelLayout();

}  // namespace bb::levelgen
