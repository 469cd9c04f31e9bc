// validator: plays every level of the build list with the greedy bot on a
// number of seeds, headless, and prints a table per level: how often it was
// won, how long a run lasted, the mean score of the won runs and where along
// the lane the bot died, and to what.
//
//   validator [--seeds N] [--levels Level_1,Level_2] [--content DIR] [--max-seconds S] [--hand on|off]
//
// Each seed is another person's hand on the bot (reaction time, accuracy); with
// --hand off the bare bot plays.
//
// Exits 0 when every level was won at least once, 1 when one never was, 2 on bad usage.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/ContentRoot.h"
#include "engine/scene/SceneManager.h"
#include "tools/validator/LevelRun.h"

namespace {

struct Options {
    int seeds = 20;
    std::vector<std::string> levels;  // empty: every level of the build list
    std::string contentDir;
    double maxSeconds = 120;
    bool hand = true;
};

int Usage(const char* why) {
    std::fprintf(stderr,
                 "validator: %s\nusage: validator [--seeds N] [--levels A,B] [--content DIR] [--max-seconds S] [--hand "
                 "on|off]\n",
                 why);
    return 2;
}

bool ParseNumber(const char* text, double lo, double hi, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == 0 && out >= lo && out <= hi;
}

// One level's runs, summed up.
struct LevelSummary {
    int runs = 0, wins = 0, reachedEnd = 0, unfinished = 0;
    double time = 0;
    long long score = 0;
    std::map<int, int> deathsByTenth;  // 0..9: the tenth of the lane
    std::map<std::string, int> killers;

    void Add(const bb::validator::RunResult& r) {
        ++runs;
        if (!r.finished) ++unfinished;
        if (r.reachedEnd) ++reachedEnd;
        if (r.won) {
            ++wins;
            score += r.score;
        }
        time += r.runTime;
        if (r.deathAt >= 0) {
            ++deathsByTenth[std::min(9, std::max(0, int(r.deathAt * 10)))];
            ++killers[r.killer];
        }
    }
    std::string Deaths() const {
        if (deathsByTenth.empty()) return "none";
        std::ostringstream s;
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
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return Usage(("missing the value of " + a).c_str());
        const char* v = argv[++i];
        double n = 0;
        if (a == "--seeds") {
            if (!ParseNumber(v, 1, 1000, n) || n != int(n)) return Usage("--seeds takes a whole number from 1 to 1000");
            o.seeds = int(n);
        } else if (a == "--max-seconds") {
            if (!ParseNumber(v, 1, 3600, n)) return Usage("--max-seconds takes 1 to 3600");
            o.maxSeconds = n;
        } else if (a == "--hand") {
            if (std::string(v) != "on" && std::string(v) != "off") return Usage("--hand takes on or off");
            o.hand = std::string(v) == "on";
        } else if (a == "--content") {
            o.contentDir = v;
        } else if (a == "--levels") {
            std::stringstream list(v);
            for (std::string name; std::getline(list, name, ',');)
                if (!name.empty()) o.levels.push_back(name);
        } else {
            return Usage(("unknown option " + a).c_str());
        }
    }
    if (!o.contentDir.empty()) bb::SetContentRoot(o.contentDir);
    if (o.levels.empty())
        for (const std::string& s : bb::SceneManager::ReadBuildList())
            if (s.rfind("Level_", 0) == 0) o.levels.push_back(s);
    if (o.levels.empty()) return Usage("the build list names no Level_ scene");

    std::printf("Greedy bot%s, %d seeds a level, headless at 60 frames a second.\n\n",
                o.hand ? " through a person's hand" : "", o.seeds);
    std::printf(
        "| level | won | reached the end | mean run time | mean score (won runs) | deaths by lane share (killer) |\n");
    std::printf("|---|---|---|---|---|---|\n");
    bool everyLevelWinnable = true;
    for (const std::string& level : o.levels) {
        LevelSummary sum;
        try {
            for (int seed = 1; seed <= o.seeds; ++seed)
                sum.Add(bb::validator::PlayLevel(level, uint64_t(seed), o.maxSeconds, o.contentDir, o.hand));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "validator: %s: %s\n", level.c_str(), e.what());
            return 3;
        }
        everyLevelWinnable = everyLevelWinnable && sum.wins > 0;
        std::printf("| %s | %d/%d | %d/%d | %.1f s | %s | %s |\n", level.c_str(), sum.wins, sum.runs, sum.reachedEnd,
                    sum.runs, sum.time / sum.runs, sum.wins ? std::to_string(sum.score / sum.wins).c_str() : "-",
                    sum.Deaths().c_str());
        if (sum.unfinished)
            std::printf("|  | %d run(s) still going after %.0f s |  |  |  |  |\n", sum.unfinished, o.maxSeconds);
        std::fflush(stdout);
    }
    if (!everyLevelWinnable) std::printf("\nA level was never won.\n");
    return everyLevelWinnable ? 0 : 1;
}
