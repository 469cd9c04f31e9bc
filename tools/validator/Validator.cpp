// validator: plays every level of the build list with the greedy bot on a
// number of seeds, headless, and prints a table per level: how often it was
// won, how long a run lasted, the mean score of the won runs and where along
// the lane the bot died, and to what. --json prints the same as JSON, with
// every run; --plot draws the curve into a PNG.
//
// Each seed is another person's hand on the bot (reaction time, accuracy); with
// --hand off the bare bot plays. Runs are played -j at a time, each in a fresh
// process, so the table is the same for any -j.
//
// Exits 0 when every level was won at least once, 1 when one never was, 2 on
// bad usage, 3 when a level could not be played or the plot not written.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/DecimalOption.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/runtime/Log.h"
#include "engine/files/SafeFile.h"
#include "engine/scene/SceneManager.h"
#include "tools/plot/PlotImage.h"
#include "tools/validator/CurvePlot.h"
#include "tools/validator/LevelSummary.h"
#include "tools/validator/ParallelRuns.h"

namespace {

bool WritePng(const std::string& path, const bb::plot::PlotImage& image, std::string& error) {
    const std::vector<unsigned char> png = image.Png();
    return bb::SafeFile::WriteWhole(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                                    error);
}

struct Options {
    int64_t seeds = 20;
    std::vector<std::string> levels;  // empty: every level of the build list
    std::string contentDir;
    double maxSeconds = 120;
    std::string hand = "on";
    int64_t jobs = 0;  // 0: one a core
    bool json = false;
    std::string plotPath;
};

int Usage(const std::string& why) {
    std::fprintf(stderr, "validator: %s (see validator --help)\n", why.c_str());
    return 2;
}

// "12/240 runs, 0:14, about 1:20 left" on one line of the terminal, redrawn in place.
struct Progress {
    bool shown = isatty(STDERR_FILENO) != 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    void operator()(size_t done, size_t total) const {
        if (!shown) return;
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        char left[48] = "";
        if (done > 0 && done < total) {
            const int s = int(spent / double(done) * double(total - done) + 0.5);
            std::snprintf(left, sizeof left, ", about %d:%02d left", s / 60, s % 60);
        }
        std::fprintf(stderr, "\rvalidator: %zu/%zu runs, %d:%02d%s   ", done, total, int(spent) / 60, int(spent) % 60,
                     left);
        if (done == total) std::fprintf(stderr, "\n");
        std::fflush(stderr);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App cli{"validator: plays every level with the greedy bot on many seeds and tells how hard each one is"};
    cli.add_option("--seeds", o.seeds, "seeds a level, 1 to 1000 (default 20); each seed is another person's hand")
        ->transform(bb::app::Decimal(1, 1000));
    cli.add_option("--levels", o.levels, "levels to play, comma-separated (default: every Level_ of the build list)")
        ->delimiter(',');
    cli.add_option("--content", o.contentDir, "content folder to play (default: the one the game finds)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--max-seconds", o.maxSeconds, "game seconds a run may last, 1 to 3600 (default 120)")
        ->check(CLI::Range(1.0, 3600.0));
    cli.add_option("--hand", o.hand, "on: the bot plays through a person's hand (default); off: the bare bot")
        ->check(CLI::IsMember({"on", "off"}));
    cli.add_option("-j,--jobs", o.jobs, "runs played at once, 1 to 256 (default: one a core)")
        ->transform(bb::app::Decimal(1, 256));
    cli.add_flag("--json", o.json, "print JSON (every level and every run) instead of the table");
    cli.add_option("--plot", o.plotPath, "draw the curve (win rate, mean score, where deaths happen) into FILE.png");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        return Usage(e.what());
    }
    if (!o.contentDir.empty()) bb::SetContentRoot(o.contentDir);
    if (!bb::ContentRootFound()) return Usage("no content folder found; give one with --content DIR");
    if (o.levels.empty())
        for (const std::string& s : bb::SceneManager::ReadBuildList())
            if (s.rfind("Level_", 0) == 0) o.levels.push_back(s);
    if (o.levels.empty()) return Usage("the build list names no Level_ scene");
    const int workers = o.jobs > 0 ? int(o.jobs) : int(std::max(1u, std::thread::hardware_concurrency()));
    // Each run's log lines (sign-in, ads) say nothing about difficulty.
    bb::EngineLog().SetMinimumLevel(bb::LogLevel::Warning);

    std::vector<bb::validator::RunJob> jobs;
    for (const std::string& level : o.levels)
        for (int64_t seed = 1; seed <= o.seeds; ++seed) jobs.push_back({level, uint64_t(seed)});
    std::vector<bb::validator::RunResult> results;
    try {
        results = bb::validator::PlayAll(jobs, workers, {o.maxSeconds, o.contentDir, o.hand == "on"}, Progress{});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "validator: %s\n", e.what());
        return 3;
    }
    std::vector<bb::validator::LevelSummary> levels;
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (levels.empty() || levels.back().level != jobs[i].level) {
            levels.emplace_back();
            levels.back().level = jobs[i].level;
        }
        levels.back().Add(results[i]);
    }
    bool everyLevelWinnable = true;
    for (const auto& l : levels) everyLevelWinnable = everyLevelWinnable && l.wins > 0;

    std::ostringstream how;
    how << "Greedy bot" << (o.hand == "on" ? " through a person's hand" : "") << ", " << o.seeds
        << " seeds a level, headless at 60 frames a second";
    if (o.json) {
        nlohmann::json doc = {{"bot", "greedy"},
                              {"hand", o.hand == "on"},
                              {"seeds", o.seeds},
                              {"maxSeconds", o.maxSeconds},
                              {"everyLevelWon", everyLevelWinnable},
                              {"levels", nlohmann::json::array()}};
        for (const auto& l : levels) doc["levels"].push_back(l.Json());
        std::printf("%s\n", doc.dump(2).c_str());
    } else {
        std::printf("%s.\n\n", how.str().c_str());
        std::printf(
            "| level | won | reached the end | mean run time | mean score (won runs) | deaths by lane share (killer) "
            "|\n");
        std::printf("|---|---|---|---|---|---|\n");
        for (const auto& l : levels) std::printf("%s", l.TableRow(o.maxSeconds).c_str());
        if (!everyLevelWinnable) std::printf("\nA level was never won.\n");
    }
    std::fflush(stdout);
    if (!o.plotPath.empty()) {
        bb::plot::PlotImage image(bb::validator::CurveWidth(levels.size()), bb::validator::kCurveHeight,
                                  {244, 246, 249}, bb::ContentRoot() + "/fonts/DejaVuSans.ttf");
        if (!image.FontError().empty())
            std::fprintf(stderr, "validator: %s; the plot has no text\n", image.FontError().c_str());
        bb::validator::DrawCurve(image, levels, how.str());
        std::string error;
        if (!WritePng(o.plotPath, image, error)) {
            std::fprintf(stderr, "validator: %s\n", error.c_str());
            return 3;
        }
        std::fprintf(stderr, "validator: wrote %s (%dx%d)\n", o.plotPath.c_str(), image.Width(), image.Height());
    }
    return everyLevelWinnable ? 0 : 1;
}
