#include "tools/levelgen/Tune.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace bb::levelgen {

namespace {

float Round(float v, float step) { return std::round(v / step) * step; }

// Closer to the target wins; between equals, the description nearer the author's line.
bool Better(const TuneStep& a, const TuneStep& b, int target) {
    const int da = std::abs(a.wins - target), db = std::abs(b.wins - target);
    return da != db ? da < db : std::fabs(a.h) < std::fabs(b.h);
}

}  // namespace

LevelDescription Harder(const LevelDescription& line, float h) {
    LevelDescription d = line;
    d.density = std::clamp(Round(line.density * (1.0f + 0.2f * h), 0.05f), 0.5f, 6.0f);
    if (line.sizes.rival > 0) d.sizes.rival = std::clamp(Round(line.sizes.rival + 0.04f * h, 0.01f), 0.01f, 0.4f);
    if (line.sizes.giant > 0) d.sizes.giant = std::clamp(Round(line.sizes.giant + 0.02f * h, 0.01f), 0.01f, 0.25f);
    d.sizes.food = Round(1.0f - d.sizes.rival - d.sizes.giant, 0.01f);
    if (line.obstacleEvery > 0)
        d.obstacleEvery = std::clamp(Round(line.obstacleEvery * (1.0f - 0.15f * h), 1.0f), 12.0f, 200.0f);
    if (line.hasFinale && line.finale.guard != FinaleDescription::Guard::None)
        d.finale.guardGap = std::clamp(Round(line.finale.guardGap - 0.3f * h, 0.1f), 3.0f, 5.0f);
    return d;
}

TuneResult TuneLevel(const LevelDescription& line, const std::function<int(const LevelDescription&)>& wins,
                     int tolerance, int maxPlays) {
    TuneResult r;
    const auto at = [&](const TuneStep& s) {
        LevelDescription d = Harder(line, s.h);
        d.seed = s.seed;
        return d;
    };
    const auto play = [&](float h, uint64_t seed) {
        TuneStep s{h, 0, seed};
        s.wins = wins(at(s));
        r.steps.push_back(s);
        return s;
    };
    TuneStep best = play(0, line.seed);
    if (line.target < 0) {
        r.level = at(best);
        r.wins = best.wins;
        return r;
    }
    const int target = line.target;
    const auto done = [&](const TuneStep& s) { return std::abs(s.wins - target) <= tolerance; };
    // A bracket: one side wins more than the target, the other fewer.
    TuneStep easy = best, hard = best;  // easy.wins >= target >= hard.wins once bracketed
    bool bracketed = false;
    const float dir = best.wins > target ? 1.0f : -1.0f;
    for (float step = 0.5f; !done(best) && int(r.steps.size()) < maxPlays && std::fabs(step) <= 4.0f; step *= 2) {
        const TuneStep s = play(dir * step, line.seed);
        if (Better(s, best, target)) best = s;
        if ((dir > 0 && s.wins <= target) || (dir < 0 && s.wins >= target)) {
            (dir > 0 ? hard : easy) = s;
            (dir > 0 ? easy : hard) = r.steps[r.steps.size() - 2];
            bracketed = true;
            break;
        }
    }
    while (bracketed && !done(best) && int(r.steps.size()) < maxPlays && hard.h - easy.h > 0.05f) {
        const TuneStep s = play(0.5f * (easy.h + hard.h), line.seed);
        if (Better(s, best, target)) best = s;
        (s.wins > target ? easy : hard) = s;
    }
    // The wins follow the description but not smoothly: another seed lays
    // the same description out afresh, about as hard. While plays are left,
    // other seeds at the best difficulty found.
    for (uint64_t k = 1; !done(best) && int(r.steps.size()) < maxPlays; ++k) {
        const TuneStep s = play(best.h, line.seed + 1000 * k);
        if (Better(s, best, target)) best = s;
    }
    r.level = at(best);
    r.wins = best.wins;
    return r;
}

}  // namespace bb::levelgen
