// analytics_report: the level funnel of one or many analytics queues (the
// analytics.sqlite3 of players' profile folders): per level, the runs
// started, completed and failed, the win rate (completions out of the runs
// that ended) and the mean score of the completed runs.
//
//   analytics_report PROFILE/analytics.sqlite3 [MORE.sqlite3 ...] [--plot FILE.png]
//   analytics_report PROFILE [MORE_PROFILES ...]   (a folder stands for its analytics.sqlite3)
//
// --plot draws the funnel into a PNG.
//
// Exit codes: 0 ok, 2 bad usage, 3 a file that is not an event queue (the
// others are still counted and printed).
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/content/ContentRoot.h"
#include "engine/files/SafeFile.h"
#include "engine/sdk/AnalyticsQueue.h"
#include "tools/analytics_report/Funnel.h"
#include "tools/analytics_report/FunnelPlot.h"
#include "tools/plot/PlotImage.h"

namespace {

// The view handed to WriteWhole points into png, so the vector has to stay alive until the call
// returns. On failure the reason comes back in error for main to print.
bool WritePng(const std::string& path, const bb::plot::PlotImage& image, std::string& error) {
    const std::vector<unsigned char> png = image.Png();
    return bb::SafeFile::WriteWhole(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                                    error);
}

using bb::analytics::Funnel;

// Level_2 before Level_10; names of another form after them, alphabetically.
struct LevelOrder {
    // The level number, or -1 for a name that is not Level_ followed by one to nine digits. The
    // nine-digit limit keeps n far inside a long long, and -1 can't clash with a real number
    // because a minus sign is refused as a non-digit. Level_007 gives 7; Level_, Level_2b and
    // Level_1234567890 give -1.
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
    // As the map's ordering this also decides which names share a row: two names merge only if
    // neither sorts before the other. Level_2 comes before Level_10 since 2 < 10, where plain text
    // would put Level_10 first. Level_1 and Level_01 have the same number, so the text comparison
    // at the end keeps them as two rows.
    bool operator()(const std::string& a, const std::string& b) const {
        const long long na = Number(a), nb = Number(b);
        // With just one of the two names numbered, the numbered one goes first.
        if ((na < 0) != (nb < 0)) return na >= 0;
        if (na != nb) return na < nb;
        return a < b;
    }
};

// A share to one decimal: 3 of 4 gives 75.0%. A whole of zero gives a dash, which avoids the
// division and keeps "nothing to measure" apart from a true 0.0%.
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

// The column widths repeat those of the heading printed in main, so change both together. A name
// longer than 12 characters pushes its row to the right and is not cut.
void PrintRow(const std::string& name, const Funnel& f) {
    std::printf("%-12s %8lld %12lld %9lld %9s %11s\n", name.c_str(), f.starts, f.completions, f.failures,
                Percent(f.completions, f.completions + f.failures).c_str(), Mean(f.scoreSum, f.completions).c_str());
}

}  // namespace

// Adds the events of every readable input into one map of levels, prints the table with its total,
// then draws the plot from that same map if asked. An input that can't be read is reported on
// stderr and counted in bad, and the loop goes on to the next.
int main(int argc, char** argv) {
    std::vector<std::string> inputs;
    std::string plotPath, contentDir;
    CLI::App cli{"analytics_report: starts, completions, failures, win rate and mean score per level"};
    cli.add_option("queues", inputs, "analytics.sqlite3 files, or profile folders holding one")->required();
    cli.add_option("--plot", plotPath, "draw the funnel into FILE.png");
    cli.add_option("--content", contentDir, "content folder whose font the plot uses (default: the one the game finds)")
        ->check(CLI::ExistingDirectory);
    // CallForHelp derives from ParseError, so it must be caught first; otherwise --help would end
    // as bad usage with code 2. A --content folder that doesn't exist also arrives here as a
    // ParseError.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "analytics_report: %s (see analytics_report --help)\n", e.what());
        return 2;
    }
    std::map<std::string, Funnel, LevelOrder> levels;
    long long events = 0, undelivered = 0, unknown = 0;
    int read = 0, bad = 0;
    for (const std::string& input : inputs) {
        std::string path = input;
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
                // The lookup creates a zeroed row for a name seen for the first time, so a level
                // whose events all have an unknown status still gets a row. Queues naming the same
                // level add to the same row.
                Funnel& f = levels[e.progression];
                ++events;
                if (!e.sentAt) ++undelivered;
                if (e.status == "start") {
                    ++f.starts;
                } else if (e.status == "complete") {
                    ++f.completions;
                    // Scores are summed for completions alone, because the mean divides this sum
                    // by the completions.
                    f.scoreSum += e.score;
                } else if (e.status == "fail") {
                    ++f.failures;
                } else {
                    // Events of another status count towards events but towards no column of the
                    // table; unknown feeds the note under it.
                    ++f.other;
                    ++unknown;
                }
            }
            // Reached when the whole queue was gone through without an AnalyticsQueueError, so an
            // input ends up in either read or bad.
            ++read;
        } catch (const bb::sdk::AnalyticsQueueError& e) {
            std::fprintf(stderr, "analytics_report: %s\n", e.what());
            ++bad;
        }
    }
    std::printf("%d queue%s, %lld events (%lld not yet delivered)\n", read, read == 1 ? "" : "s", events, undelivered);
    std::printf("%-12s %8s %12s %9s %9s %11s\n", "level", "starts", "completions", "failures", "win rate",
                "mean score");
    // The total row is worked out from summed counts and scores, not by averaging the rows. One
    // completion scoring 100 on one level and three summing to 60 on another give 160 / 4 = 40.0,
    // where the mean of the two means would be 60.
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
    if (!plotPath.empty()) {
        // This has to come before the ContentRoot() call below, which builds the font path.
        if (!contentDir.empty()) bb::SetContentRoot(contentDir);
        // The copy keeps the map's level order, which the plot relies on when it joins
        // neighbouring levels.
        std::vector<std::pair<std::string, Funnel>> rows(levels.begin(), levels.end());
        char caption[160];
        std::snprintf(caption, sizeof caption, "%d queue%s, %lld events; win rate %s over all levels", read,
                      read == 1 ? "" : "s", events, Percent(total.completions, total.Ended()).c_str());
        bb::plot::PlotImage image(bb::analytics::FunnelWidth(rows.size()), bb::analytics::kFunnelHeight,
                                  {244, 246, 249}, bb::ContentRoot() + "/fonts/DejaVuSans.ttf");
        // A font that fails to load is reported but doesn't stop the run: the picture is still
        // drawn and written.
        if (!image.FontError().empty())
            std::fprintf(stderr, "analytics_report: %s; the plot has no text\n", image.FontError().c_str());
        bb::analytics::DrawFunnel(image, rows, caption);
        std::string error;
        // The table is already printed by now, so a failed write costs the picture alone, yet the
        // exit code is 3 as for an unreadable input.
        if (!WritePng(plotPath, image, error)) {
            std::fprintf(stderr, "analytics_report: %s\n", error.c_str());
            return 3;
        }
        std::printf("wrote %s (%dx%d)\n", plotPath.c_str(), image.Width(), image.Height());
    }
    return bad ? 3 : 0;
}
