#pragma once
#include <cstdint>
#include <string>

namespace bb::app {

// The command line of bigbump, parsed and checked.
struct AppOptions {
    bool headless = false;
    int64_t frames = -1;          // frames to run; -1 runs until the window closes (600 headless)
    double fixedDt = 1.0 / 60.0;  // seconds per frame in headless runs
    uint64_t seed = 1;
    std::string profileDir;  // save-data folder; empty means the default
    std::string tracePath;
    std::string inputPath;
    std::string bot;                   // "" or a bot name
    bool botShops = false;             // --bot-shops: on the home screen the bot buys and wears outfits
    std::string scene;                 // "" for the first scene of the build list
    std::string contentDir;            // "" for the one found from the executable
    std::string platform = "desktop";  // desktop, phone, or phone-tracking (a phone with the tracking prompt)
    std::string ads = "fill";          // fill: ad loads succeed; nofill: every load fails
    std::string backend = "ok";        // how the backend's sign-in ends: ok, fail or cancel
    std::string tracking;              // the user's answer to the tracking prompt, "" for none
    std::string screenshotPath;
    int64_t screenshotFrame = -1;
    std::string editScene;          // --edit: the scene to open for editing instead of playing, "" to play
    std::string logLevel = "info";  // the lowest level of log lines shown and traced
    bool save = false;              // --save: write the edited scene back to its file
    std::string commandsPath;       // --commands: a file of edit commands to apply after opening
};

// Frames a headless run plays when --frames is not given.
constexpr int64_t kDefaultHeadlessFrames = 600;

}  // namespace bb::app
