// levelgen: writes level scenes for the content folder.
//
//   levelgen first [FILE]      the first playable level (content/scenes/Level_1.json by default)
//   levelgen crowd N [FILE]    N crowd characters on a lane of 0.5 N (the crowd benchmark level)
//   levelgen knockable N [FILE]
//                              the same lane with every character knockable (a chasing crowd)
//   levelgen campaign [CAMPAIGN [DIR]]
//                              every level the campaign file describes (tools/levelgen/campaign.json),
//                              each as DIR/<name>.json (content/scenes by default)
//   levelgen tune [CAMPAIGN [DIR]] [--levels A,B] [--seeds N] [--tolerance W]
//                              tunes each level with a "target" (wins of 20): writes it, plays it on
//                              seeds 1..N (20) with the greedy bot through a person's hand, as the
//                              validator does, and adjusts its line (density, size mix, obstacle
//                              spacing, finale guard) until its wins are within W (1) of the target;
//                              the tuned lines replace those of CAMPAIGN, and the levels are written
//
// The layouts are in LevelLayout and CrowdLayout; LevelScene writes a layout
// as a scene of template instances.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "engine/content/ContentError.h"
#include "engine/files/SafeFile.h"
#include "engine/scene/Blueprint.h"
#include "tools/levelgen/Campaign.h"
#include "tools/levelgen/CrowdLayout.h"
#include "tools/levelgen/LevelLayout.h"
#include "tools/levelgen/LevelScene.h"
#include "tools/levelgen/Tune.h"
#include "tools/validator/LevelRun.h"

namespace {

using bb::levelgen::LevelLayout;

int Usage() {
    std::fprintf(
        stderr,
        "usage: levelgen first [FILE] | levelgen crowd|knockable N [FILE] | levelgen campaign [CAMPAIGN [DIR]]\n"
        "       levelgen tune [CAMPAIGN [DIR]] [--levels A,B] [--seeds N] [--tolerance W]\n");
    return 2;
}

// Writes the layout's scene, once the game's own compiler has taken it: a level
// the game would refuse (too many objects, a bad field) is never written.
bool Write(const std::string& out, const LevelLayout& layout) {
    const std::string text = bb::levelgen::LevelSceneText(layout);
    try {
        std::vector<std::string> templates;
        bb::Blueprint::Compile(nlohmann::json::parse(text), out, templates);
    } catch (const bb::ContentError& e) {
        std::fprintf(stderr, "levelgen: the game would refuse this level, so it is not written: %s\n", e.what());
        return false;
    }
    std::string error;
    if (!bb::SafeFile::WriteWhole(out, text, error)) {
        std::fprintf(stderr, "levelgen: %s\n", error.c_str());
        return false;
    }
    std::printf("levelgen: wrote %s (%zu crowd characters, %zu obstacles, lane %.1f)\n", out.c_str(),
                layout.crowd.size(), layout.obstacles.size(), double(layout.length));
    return true;
}

int WriteCampaign(int argc, char** argv) {
    const std::string path = argc > 2 ? argv[2] : bb::levelgen::ShippedCampaignPath();
    const std::string dir = argc > 3 ? argv[3] : std::string(BIGBUMP_SOURCE_DIR) + "/content/scenes";
    try {
        for (const auto& level : bb::levelgen::ReadCampaign(path))
            if (!Write(dir + "/" + level.name + ".json", bb::levelgen::CampaignLayout(level))) return 1;
    } catch (const bb::levelgen::CampaignError& e) {
        std::fprintf(stderr, "levelgen: %s\n", e.what());
        return 3;
    }
    return 0;
}

// Replaces a file's contents as a whole (see SafeFile): an interrupted write leaves the old file.
bool ReplaceFile(const std::string& path, const std::string& text) {
    std::string error;
    if (bb::SafeFile::WriteWhole(path, text, error)) return true;
    std::fprintf(stderr, "levelgen: %s\n", error.c_str());
    return false;
}

int Tune(int argc, char** argv) {
    std::vector<std::string> positional, only;
    int seeds = 20, tolerance = 1;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--levels" || a == "--seeds" || a == "--tolerance") {
            if (i + 1 >= argc) return Usage();
            const std::string v = argv[++i];
            if (a == "--levels") {
                std::stringstream list(v);
                for (std::string name; std::getline(list, name, ',');)
                    if (!name.empty()) only.push_back(name);
                continue;
            }
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            if (*end || n < (a == "--seeds" ? 1 : 0) || n > 1000) {
                std::fprintf(stderr, "levelgen: %s takes a whole number, not '%s'\n", a.c_str(), v.c_str());
                return 2;
            }
            (a == "--seeds" ? seeds : tolerance) = int(n);
        } else {
            positional.push_back(a);
        }
    }
    const std::string path = positional.size() > 0 ? positional[0] : bb::levelgen::ShippedCampaignPath();
    const std::string dir = positional.size() > 1 ? positional[1] : std::string(BIGBUMP_SOURCE_DIR) + "/content/scenes";
    std::vector<bb::levelgen::LevelDescription> levels;
    try {
        levels = bb::levelgen::ReadCampaign(path);
    } catch (const bb::levelgen::CampaignError& e) {
        std::fprintf(stderr, "levelgen: %s\n", e.what());
        return 3;
    }
    for (const std::string& name : only)
        if (std::none_of(levels.begin(), levels.end(), [&](const auto& l) { return l.name == name; })) {
            std::fprintf(stderr, "levelgen: %s: no level named '%s'\n", path.c_str(), name.c_str());
            return 2;
        }
    for (auto& level : levels) {
        if (!only.empty() && std::find(only.begin(), only.end(), level.name) == only.end()) continue;
        const std::string scene = dir + "/" + level.name + ".json";
        bool failed = false;
        const auto wins = [&](const bb::levelgen::LevelDescription& d) {
            if (!ReplaceFile(scene, bb::levelgen::LevelSceneText(bb::levelgen::CampaignLayout(d)))) {
                failed = true;
                return 0;
            }
            int won = 0;
            for (int seed = 1; seed <= seeds && !failed; ++seed) {
                try {
                    won += bb::validator::PlayLevel(level.name, uint64_t(seed), 120, "", true).won ? 1 : 0;
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "levelgen: %s: %s\n", level.name.c_str(), e.what());
                    failed = true;
                }
            }
            return won;
        };
        const bb::levelgen::TuneResult r = bb::levelgen::TuneLevel(level, wins, tolerance);
        if (failed) return 1;
        std::printf("%s: target %d, won %d/%d;", level.name.c_str(), level.target, r.wins, seeds);
        for (const auto& s : r.steps) {
            std::printf(" h %+.2f", double(s.h));
            if (s.seed != level.seed) std::printf(" seed %llu", (unsigned long long)s.seed);
            std::printf(": %d", s.wins);
        }
        std::printf("\n");
        std::fflush(stdout);
        level = r.level;
        // The best description is the one left written, and the campaign keeps it.
        if (!ReplaceFile(scene, bb::levelgen::LevelSceneText(bb::levelgen::CampaignLayout(level))) ||
            !ReplaceFile(path, bb::levelgen::CampaignText(levels)))
            return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string mode = argv[1];
    LevelLayout layout;
    std::string out;
    if (mode == "campaign") return WriteCampaign(argc, argv);
    if (mode == "tune") return Tune(argc, argv);
    if (mode == "first") {
        layout = bb::levelgen::FirstLevelLayout();
        out = argc > 2 ? argv[2] : std::string(BIGBUMP_SOURCE_DIR) + "/content/scenes/Level_1.json";
    } else if ((mode == "crowd" || mode == "knockable") && argc > 2) {
        char* end = nullptr;
        const long n = std::strtol(argv[2], &end, 10);
        if (*end || n < 1 || n > 1000000) {
            std::fprintf(stderr, "levelgen: N must be a whole number from 1 to 1000000, not '%s'\n", argv[2]);
            return 2;
        }
        const bool knockable = mode == "knockable";
        layout = bb::levelgen::CrowdLevelLayout(
            int(n), knockable ? bb::levelgen::CrowdMix::Knockable : bb::levelgen::CrowdMix::Mixed);
        out = argc > 3 ? argv[3]
                       : std::string(BIGBUMP_SOURCE_DIR) + "/content/scenes/" + (knockable ? "Knockable_" : "Crowd_") +
                             argv[2] + ".json";
    } else {
        return Usage();
    }
    return Write(out, layout) ? 0 : 1;
}
