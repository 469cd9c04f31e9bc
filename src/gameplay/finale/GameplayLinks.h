#pragma once
#include <functional>

namespace bb::game {

// The run's links to parts of the game that sit outside the core loop: the
// finale's class-level flags and its punch gauge, the final NPC's launch, the
// level-progress slider and the screens' score totals. The core loop calls
// through these; whoever builds those parts fills them in when it is created
// and clears them when it goes. An unset link does nothing. Kept in the
// engine context, so each test starts with none.
struct GameplayLinks {
    // True once the player has passed the end line; chasing crowd characters halt.
    bool atEnd = false;
    // True from the moment the finale begins; the bump animation stops following the crowd.
    bool endBegan = false;

    std::function<void()> iteratePunchDisplay;  // the gauge shows the new multiplier
    std::function<void(float)> finalNPCFly;     // launch the final NPC with this force
    std::function<void(float)> sliderSetAlpha;  // level-progress slider visibility
    std::function<void(int)> increaseScore;     // the screens add to the win screen's score
    std::function<void(int)> increaseCoins;     // the screens add to the win screen's coins

    // The links of the current engine context.
    static GameplayLinks& Get();
};

}  // namespace bb::game
