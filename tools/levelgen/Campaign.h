#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "tools/levelgen/LevelLayout.h"

namespace bb::levelgen {

// A campaign file that does not describe its levels properly; the message
// names the file, the level and the field.
class CampaignError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How likely each kind of crowd character is. The kinds are relative to the
// size a player who knocks half the food before it would have reached there:
// food is not larger, a rival is the next size tier up, a giant two or more.
struct SizeMix {
    float food = 1, rival = 0, giant = 0;
};

// The run-up to the punch: how many small characters charge it, where they
// stand and what guards them. Without a description the run-up holds the
// classic three, left, right and centre.
struct FinaleDescription {
    enum class Place { Classic, Line, Spread };
    enum class Guard { None, Danger, Obstacle };
    int smalls = 3;  // 1 to 5
    Place place = Place::Classic;
    Guard guard = Guard::None;
    float guardGap = 3.6f;  // lateral distance from a small character to its guard
};

// One level as its author describes it; the layout follows from it.
struct LevelDescription {
    std::string name;    // the scene's name, "Level_3"
    uint64_t seed = 1;   // everything random in the layout follows from it
    float length = 300;  // the end line's z
    float density = 2;   // crowd characters per 10 units of lane
    SizeMix sizes;
    std::vector<ObstacleKind> obstacles;  // the kinds that may stand on the lane
    float obstacleEvery = 0;              // units of lane per obstacle; 0: none
    FinaleDescription finale;
    bool hasFinale = false;  // the line describes its finale (else the classic three)
    std::string theme;       // the level's look, passed on to the scene; empty: the default
    int target = -1;         // wins of 20 the tuner aims for; -1: not tuned
};

// The crowd sizes a level uses: clear steps, never "a little larger".
inline constexpr float kSizeTiers[] = {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f};

// Reads the level descriptions of a campaign file:
//   {"levels": [{"name": "Level_1", "seed": 11, "length": 300, "density": 2.2,
//                "sizes": {"food": 0.8, "rival": 0.2, "giant": 0},
//                "obstacles": ["Static"], "obstacleEvery": 60,
//                "finale": {"smalls": 2, "place": "spread", "guard": "danger", "guardGap": 3.6},
//                "theme": "desert", "target": 18}, ...]}
// Throws CampaignError naming the file, the level and the field.
std::vector<LevelDescription> ReadCampaign(const std::string& path);
std::vector<LevelDescription> ReadCampaign(const nlohmann::json& doc, const std::string& source);

// The layout a description makes: the same description always makes the same layout.
LevelLayout CampaignLayout(const LevelDescription& level);

// A level's line as the campaign file holds it: one line, its keys in a fixed order.
std::string CampaignLine(const LevelDescription& level);
// The whole campaign file for these levels.
std::string CampaignText(const std::vector<LevelDescription>& levels);

// The campaign shipped with the game (tools/levelgen/campaign.json of the source tree).
std::string ShippedCampaignPath();

}  // namespace bb::levelgen
