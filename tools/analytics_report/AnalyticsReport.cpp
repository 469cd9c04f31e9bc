// analytics_report: the level funnel of one or many analytics queues (the
// analytics.sqlite3 of players' profile folders): per level, the runs
// started, completed and failed, the win rate (completions out of the runs
// that ended) and the mean score of the completed runs.
//
//   analytics_report PROFILE/analytics.sqlite3 [MORE.sqlite3 ...]
//   analytics_report PROFILE [MORE_PROFILES ...]   (a folder stands for its analytics.sqlite3)
//
// Exit codes: 0 ok, 2 bad usage, 3 a file that is not an event queue (the
// others are still counted and printed).
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/sdk/AnalyticsQueue.h"

namespace {

struct Funnel {
    long long starts = 0, completions = 0, failures = 0, other = 0;
    double scoreSum = 0.0;
};

// Level_2 before Level_10; names of another form after them, alphabetically.
struct LevelOrder {
    static long long Number(const std::string& name) {
        const std::string prefix = "Level_";
        if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size() || name.size() > prefix.size() + 9) return -1;
        long long n = 0;
        for (size_t i = prefix.size(); i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return -1;
            n = n * 10 + (name[i] - '0');
        }
        return n;
    }
    bool operator()(const std::string& a, const std::string& b) const {
        const long long na = Number(a), nb = Number(b);
        if ((na < 0) != (nb < 0)) return na >= 0;
        if (na != nb) return na < nb;
        return a < b;
    }
};

std::string Percent(long long part, long long whole) {
    if (whole == 0) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f%%", 100.0 * double(part) / double(whole));
    return buf;
}

std::string Mean(double sum, long long n) {
    if (n == 0) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", sum / double(n));
    return buf;
}

void PrintRow(const std::string& name, const Funnel& f) {
    std::printf("%-12s %8lld %12lld %9lld %9s %11s\n", name.c_str(), f.starts, f.completions, f.failures,
                Percent(f.completions, f.completions + f.failures).c_str(), Mean(f.scoreSum, f.completions).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::fprintf(stderr,
                     "usage: analytics_report QUEUE.sqlite3|PROFILE_FOLDER [MORE ...]\n"
                     "prints starts, completions, failures, win rate and mean score per level\n");
        return argc < 2 ? 2 : 0;
    }
    std::map<std::string, Funnel, LevelOrder> levels;
    long long events = 0, undelivered = 0, unknown = 0;
    int read = 0, bad = 0;
    for (int i = 1; i < argc; ++i) {
        std::string path = argv[i];
        if (std::filesystem::is_directory(path))
            path = (std::filesystem::path(path) / bb::sdk::AnalyticsQueue::kFileName).string();
        if (!std::filesystem::is_regular_file(path)) {
            std::fprintf(stderr, "analytics_report: %s: no such file\n", path.c_str());
            ++bad;
            continue;
        }
        try {
            bb::sdk::AnalyticsQueue queue(path, true);
            for (const bb::sdk::QueuedEvent& e : queue.All()) {
                Funnel& f = levels[e.progression];
                ++events;
                if (!e.sentAt) ++undelivered;
                if (e.status == "start") {
                    ++f.starts;
                } else if (e.status == "complete") {
                    ++f.completions;
                    f.scoreSum += e.score;
                } else if (e.status == "fail") {
                    ++f.failures;
                } else {
                    ++f.other;
                    ++unknown;
                }
            }
            ++read;
        } catch (const bb::sdk::AnalyticsQueueError& e) {
            std::fprintf(stderr, "analytics_report: %s\n", e.what());
            ++bad;
        }
    }
    std::printf("%d queue%s, %lld events (%lld not yet delivered)\n", read, read == 1 ? "" : "s", events, undelivered);
    std::printf("%-12s %8s %12s %9s %9s %11s\n", "level", "starts", "completions", "failures", "win rate",
                "mean score");
    Funnel total;
    for (const auto& [name, f] : levels) {
        PrintRow(name, f);
        total.starts += f.starts;
        total.completions += f.completions;
        total.failures += f.failures;
        total.scoreSum += f.scoreSum;
    }
    PrintRow("all levels", total);
    std::printf("win rate: completions out of the runs that ended; mean score: of the completed runs\n");
    if (unknown) std::printf("%lld events of an unknown status were left out\n", unknown);
    return bad ? 3 : 0;
}
