/*
 * Adds up the runs of one level and writes the totals as a markdown row or as JSON. Add is the
 * only method here that changes the summary; the others read its counters. Call it in seed order
 * from seed 1, because Json derives each seed from the run's place in results.
 */
#include "tools/validator/LevelSummary.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace bb::validator {

void LevelSummary::Add(const RunResult& r) {
    ++runs;
    results.push_back(r);
    if (!r.finished) ++unfinished;
    if (r.reachedEnd) ++reachedEnd;
    if (r.won) {
        ++wins;
        score += r.score;
    }
    time += r.runTime;
    if (r.deathAt >= 0) {
        // A share of 0.85 falls in tenth 8. A death at or past the end line, 1.0 or more, is held
        // in tenth 9.
        ++deathsByTenth[std::min(9, std::max(0, int(r.deathAt * 10)))];
        ++killers[r.killer];
    }
}

std::string LevelSummary::Deaths() const {
    if (deathsByTenth.empty()) return "none";
    std::ostringstream s;
    // The map is sorted, so the text runs from the start of the lane to its end, as in "30%:2
    // 80%:1 (crowd 1, obstacle 2)".
    for (const auto& [tenth, n] : deathsByTenth) s << (s.tellp() > 0 ? " " : "") << tenth * 10 << "%:" << n;
    s << " (";
    bool first = true;
    for (const auto& [who, n] : killers) {
        s << (first ? "" : ", ") << who << " " << n;
        first = false;
    }
    s << ")";
    return s.str();
}

std::string LevelSummary::TableRow(double maxSeconds) const {
    char buf[512];
    // The mean score is a whole-number division here: 25 points over 2 wins show as 12, while Json
    // gives 12.5.
    std::snprintf(buf, sizeof buf, "| %s | %d/%d | %d/%d | %.1f s | %s | %s |\n", level.c_str(), wins, runs, reachedEnd,
                  runs, MeanTime(), wins ? std::to_string(score / wins).c_str() : "-", Deaths().c_str());
    std::string row = buf;
    if (unfinished) {
        std::snprintf(buf, sizeof buf, "|  | %d run(s) still going after %.0f s |  |  |  |  |\n", unfinished,
                      maxSeconds);
        row += buf;
    }
    return row;
}

nlohmann::json LevelSummary::Json() const {
    nlohmann::json tenths = nlohmann::json::array();
    // Writes all ten entries, with 0 for a tenth without deaths, so a reader can index by tenth.
    for (int t = 0; t < 10; ++t) tenths.push_back(deathsByTenth.count(t) ? deathsByTenth.at(t) : 0);
    nlohmann::json perSeed = nlohmann::json::array();
    for (size_t i = 0; i < results.size(); ++i) {
        const RunResult& r = results[i];
        nlohmann::json run = {{"seed", i + 1},        {"finished", r.finished},
                              {"won", r.won},         {"reachedEnd", r.reachedEnd},
                              {"runTime", r.runTime}, {"score", r.score}};
        if (r.deathAt >= 0) {
            run["deathAt"] = r.deathAt;
            run["killer"] = r.killer;
        }
        perSeed.push_back(run);
    }
    // The mean score is null without a win, which tells "nobody won" apart from a mean of 0.
    return {{"level", level},
            {"runs", runs},
            {"wins", wins},
            {"winRate", WinRate()},
            {"reachedEnd", reachedEnd},
            {"unfinished", unfinished},
            {"meanRunTime", MeanTime()},
            {"meanScoreOfWins", wins ? nlohmann::json(MeanScore()) : nlohmann::json(nullptr)},
            {"deathsByTenth", tenths},
            {"killers", killers},
            {"seeds", perSeed}};
}

}  // namespace bb::validator
