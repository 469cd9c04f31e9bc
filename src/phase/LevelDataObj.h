#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "src/phase/LevelData.h"

namespace bb::game {

// The level data table, a settings asset ("GameSOs/Level Data"): entries in
// authored order, which decides which covering entry is found first.
struct LevelDataObj {
    std::vector<LevelData> allLevels;

    // Reads {"allLevels": [{"MaxLevels": 4, "DummyData": "..."}, ...]}; a
    // malformed document throws ContentError naming source and field.
    static LevelDataObj FromJson(const nlohmann::json& doc, const std::string& source);
};

}  // namespace bb::game
