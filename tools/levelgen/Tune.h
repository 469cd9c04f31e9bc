#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/levelgen/Campaign.h"

namespace bb::levelgen {

// A level's description made harder (h > 0) or easier (h < 0) than its
// author's line, in the knobs the line already uses: a denser crowd, more
// rivals (and giants, once the line has any), obstacles closer together and a
// finale guard nearer its small character. A knob the line leaves at zero
// stays zero, so a level never gains an element the campaign has not yet
// introduced. The numbers are rounded to what the campaign file writes.
LevelDescription Harder(const LevelDescription& line, float h);

// How a tune goes: `wins` plays a description and returns its wins of `seeds`.
struct TuneStep {
    float h = 0;
    int wins = 0;
    uint64_t seed = 0;  // the layout's seed
};
struct TuneResult {
    LevelDescription level;  // the description closest to its target
    int wins = 0;
    std::vector<TuneStep> steps;
};

// Searches h for the description whose wins come nearest the line's target:
// a bracket from h = 0 outward, then halving it, then other seeds at the best
// difficulty found (each another layout about as hard), at most maxPlays plays.
// Within `tolerance` wins of the target it stops. A line without a target is
// played once and kept.
TuneResult TuneLevel(const LevelDescription& line, const std::function<int(const LevelDescription&)>& wins,
                     int tolerance = 1, int maxPlays = 14);

}  // namespace bb::levelgen
