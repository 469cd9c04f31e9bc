#pragma once
#include <cstdint>
#include <string>

namespace bb::game {

// One entry of the level data table: it covers every stored level up to and
// including MaxLevels (0-based). DummyData is placeholder content that
// nothing reads.
struct LevelData {
    int32_t MaxLevels = 0;
    std::string DummyData;
};

}  // namespace bb::game
