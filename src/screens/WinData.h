#pragma once
#include <cstdint>

namespace bb::game {

// What the win screen shows of a play: the score and coins handed over by the run end.
struct WinData {
    int32_t Score = 0;
    int32_t Coins = 0;
    // How the landing multiplied the run's coins, when it did (the sum the win screen shows).
    struct CoinSum {
        bool shown = false;
        int32_t earned = 0;
        float value = 0;
        int32_t banked = 0;
    } Sum;
};

}  // namespace bb::game
