#pragma once
#include <cstdint>

namespace bb::game {

// What the lose screen is given of a play (it shows only the level).
struct LoseData {
    int32_t Score = 0;
    int32_t Coins = 0;
};

}  // namespace bb::game
