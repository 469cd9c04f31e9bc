#pragma once
#include <string>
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

// The end of the lane's run-up: the small characters that charge the punch
// and what guards them, in metres from the end line (x across the lane).
struct FinaleLayout {
    struct Small {
        float x = 0, z = 0;
    };
    std::vector<Small> smalls;
    std::vector<CrowdDef> guards;          // characters too large to knock, standing by the smalls
    std::vector<ObstacleDef> guardBlocks;  // obstacles standing by the smalls
};

// Where everything of a level stands: what a level author decides, before it
// is written as a scene of template instances.
struct LevelLayout {
    float length = 0;  // the end line's z
    std::vector<CrowdDef> crowd;
    std::vector<ObstacleDef> obstacles;
    FinaleLayout finale;  // empty smalls: the classic three (FinaleSection.h)
    std::string theme;    // the level's look ("grass", "desert", ...); empty: the default look
};

// The first playable level: the first level of the shipped campaign (Campaign.h).
LevelLayout FirstLevelLayout();

}  // namespace bb::levelgen
