#pragma once
#include <string>

namespace bb::analytics {

// One level's progression events, counted.
struct Funnel {
    long long starts = 0, completions = 0, failures = 0, other = 0;
    double scoreSum = 0.0;

    long long Ended() const { return completions + failures; }
    // Completions out of the runs that ended, 0 when none did.
    double WinRate() const { return Ended() ? double(completions) / double(Ended()) : 0; }
    double MeanScore() const { return completions ? scoreSum / double(completions) : 0; }
};

}  // namespace bb::analytics
