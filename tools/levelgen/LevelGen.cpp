// levelgen: writes level scenes for the content folder.
//
//   levelgen first [FILE]      the first playable level (content/scenes/Level_1.json by default)
//   levelgen crowd N [FILE]    N crowd characters on a lane of 0.5 N (the crowd benchmark level)
//   levelgen knockable N [FILE]
//                              the same lane with every character knockable (a chasing crowd)
//   levelgen campaign [CAMPAIGN [DIR]]
//                              every level the campaign file describes (tools/levelgen/campaign.json),
//                              each as DIR/<name>.json (content/scenes by default)
//
// The layouts are in LevelLayout and CrowdLayout; LevelScene writes a layout
// as a scene of template instances.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tools/levelgen/Campaign.h"
#include "tools/levelgen/CrowdLayout.h"
#include "tools/levelgen/LevelLayout.h"
#include "tools/levelgen/LevelScene.h"

namespace {

using bb::levelgen::LevelLayout;

int Usage() {
    std::fprintf(
        stderr,
        "usage: levelgen first [FILE] | levelgen crowd|knockable N [FILE] | levelgen campaign [CAMPAIGN [DIR]]\n");
    return 2;
}

bool Write(const std::string& out, const LevelLayout& layout) {
    std::ofstream f(out);
    if (!(f << bb::levelgen::LevelSceneText(layout))) {
        std::fprintf(stderr, "levelgen: cannot write '%s'\n", out.c_str());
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string mode = argv[1];
    LevelLayout layout;
    std::string out;
    if (mode == "campaign") return WriteCampaign(argc, argv);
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
