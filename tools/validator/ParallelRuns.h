#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/validator/LevelRun.h"

namespace bb::validator {

// One run to play: a level and the seed of its hand.
struct RunJob {
    std::string level;
    uint64_t seed = 1;
};

// How every job is played (PlayLevel's other arguments).
struct RunSetup {
    double maxSeconds = 120;
    std::string contentDir;
    bool hand = true;
};

// Plays every job, up to `workers` at a time, each in a process of its own
// started fresh from this one, so a run never depends on what ran before it
// or beside it: the results (in the order of jobs) are the same for any
// number of workers. progress(done, total) is called as runs finish.
// Throws std::runtime_error naming the level when a run cannot start.
std::vector<RunResult> PlayAll(const std::vector<RunJob>& jobs, int workers, const RunSetup& setup,
                               const std::function<void(size_t done, size_t total)>& progress);

// A result as one line of text and back (how a worker hands it over).
std::string EncodeResult(const RunResult& r);
bool DecodeResult(const std::string& line, RunResult& r);

}  // namespace bb::validator
