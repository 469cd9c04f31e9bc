#pragma once
#include <cstdint>

namespace bb::game {

// What the win screen shows of a play: the score and coins handed over by the run end.
struct WinData {
    int32_t Score = 0;
    int32_t Coins = 0;
};

}  // namespace bb::game
