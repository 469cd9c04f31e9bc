/*
 * Fetches the counters from the current context's statics and formats them as one line of text for
 * reports.
 */
#include "src/shared/RunStats.h"

#include "engine/core/runtime/Context.h"

namespace bb::game {

RunStats& RunStats::Get() { return Ctx().Statics<RunStats>(); }

std::string RunStats::Summary() const {
    return "bumps: " + std::to_string(bumps) + "  deaths: " + std::to_string(deaths) +
           "  obstacle hits: " + std::to_string(obstacleHits);
}

}  // namespace bb::game
