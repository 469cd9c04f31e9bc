#pragma once
#include <cstdint>

namespace bb::game {

// How LevelManager picks an entry of the level data table.
enum class LevelSystem : int32_t {
    Sequence_RepeatHighest = 0,  // first entry covering the level; past the last threshold, the last entry
    Sequence_RandomHighest = 1,  // first entry covering the level; past the last threshold, a random entry
    CompleteRandom = 2,          // a random entry, whatever the level
};

}  // namespace bb::game
