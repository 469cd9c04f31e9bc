#pragma once
#include <string>

namespace bb::game {

// Counts of what happened in the runs of the current engine context, for the
// headless summary and the crowd benchmark. Kept in the context.
struct RunStats {
    int bumps = 0;         // crowd characters knocked away
    int deaths = 0;        // player deaths
    int obstacleHits = 0;  // obstacles survived

    static RunStats& Get();
    // "bumps: B  deaths: D  obstacle hits: O"
    std::string Summary() const;
};

}  // namespace bb::game
