#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/validator/LevelRun.h"

namespace bb::validator {

// One level's runs, summed up: wins, reached ends, run times, scores and
// where along the lane the deaths happened, and to what.
struct LevelSummary {
    std::string level;
    int runs = 0, wins = 0, reachedEnd = 0, unfinished = 0;
    double time = 0;
    long long score = 0;
    std::map<int, int> deathsByTenth;  // 0..9: the tenth of the lane
    std::map<std::string, int> killers;
    std::vector<RunResult> results;  // in seed order, from seed 1

    void Add(const RunResult& r);
    double WinRate() const { return runs ? double(wins) / runs : 0; }
    // The mean score of the won runs, 0 without one.
    double MeanScore() const { return wins ? double(score) / wins : 0; }
    double MeanTime() const { return runs ? time / runs : 0; }
    // "80%:1 (crowd 1)", or "none".
    std::string Deaths() const;
    // The markdown table's row (and a second row for runs still going).
    std::string TableRow(double maxSeconds) const;
    nlohmann::json Json() const;
};

}  // namespace bb::validator
