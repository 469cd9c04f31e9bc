#pragma once
#include <cstdint>
#include <string>

namespace bb::validator {

// What one headless run of a level by the greedy bot came to.
struct RunResult {
    bool finished = false;  // the run ended (won or lost) within the time allowed
    bool won = false;
    bool reachedEnd = false;  // the player got past the end line (the finale decides the rest)
    double runTime = 0;       // seconds from the start button to the end of the run
    int score = 0;            // the won run's score (multiplier times followers); 0 when lost
    float deathAt = -1;       // where the player died, as a share of the lane (0 start, 1 end line); -1 alive
    std::string killer;       // "crowd" or "obstacle" when the player died
};

// Plays one level of the build list (or a level file) with the greedy bot
// through the human hand of the seed (HumanHand), headless at 60 frames a
// second, with a fresh profile, until the first run ends or maxSeconds of
// game time pass. The engine context is reset after.
// Without a hand (hand false) the bare bot plays, the same run on every seed.
RunResult PlayLevel(const std::string& scene, uint64_t seed, double maxSeconds, const std::string& contentDir,
                    bool hand = true);

}  // namespace bb::validator
