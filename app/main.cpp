// bigbump: command line and modes.
#include <cstdio>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/DecimalOption.h"
#include "app/EditMode.h"
#include "app/HeadlessRunner.h"
#include "app/StopSignal.h"
#include "app/WindowedRun.h"

namespace {

// Exit codes: 0 ok, 2 bad usage, 3 bad content.
constexpr int kBadUsage = 2;

// Returns the exit code so that a failed check can report and leave main in a single statement.
int Usage(const std::string& message) {
    std::fprintf(stderr, "bigbump: %s (see bigbump --help)\n", message.c_str());
    return kBadUsage;
}

}  // namespace

// Runs in three stages: parse the options, reject combinations the parser cannot judge alone, then
// hand the options to exactly one mode. Edit mode is picked first, then the windowed run, then the
// plain headless run.
int main(int argc, char** argv) {
    // Must precede anything that starts SDL, since the hint it sets keeps SDL from installing its
    // own signal handlers.
    bb::app::InstallStopSignals();
    bb::app::AppOptions o;
    CLI::App cli{"bigbump: a 3D lane-runner. Bump the small ones, dodge the big ones, punch the boss."};
    cli.set_version_flag("--version", "bigbump " BIGBUMP_VERSION, "print the version and exit");
    cli.add_flag("--headless", o.headless, "play without a window, deterministically, as fast as possible");
    cli.add_option("--frames", o.frames,
                   "N: frames to play, 0 or more (headless default 600; windowed: until the window closes)")
        ->transform(bb::app::Decimal(0, INT64_MAX));
    cli.add_option("--fixed-dt", o.fixedDt,
                   "S: seconds per frame in headless runs, above 0 and at most 1 (default 1/60)");
    cli.add_option("--seed", o.seed, "N: seed of the random generator, 0 to 2^64-1 (default 1)")
        ->transform(bb::app::DecimalUnsigned(UINT64_MAX));
    cli.add_option("--profile", o.profileDir,
                   "DIR: save-data folder (default $XDG_DATA_HOME/bigbump, else ~/.local/share/bigbump)");
    cli.add_option("--trace", o.tracePath, "write a JSON-lines event trace to FILE (- for standard output)");
    cli.add_option("--input", o.inputPath, "FILE: drive the game from a JSON input timeline (not with --bot)");
    cli.add_option("--bot", o.bot,
                   "NAME: a bot plays through the screens as a person would: sine (steers x = 6 sin(0.7 t)) or "
                   "greedy (heads for the nearest smaller character, away from larger ones and obstacles)");
    cli.add_flag("--bot-shops", o.botShops,
                 "with --bot: before each run the bot buys the dearest outfit its coins pay for, and wears it");
    cli.add_option("--scene", o.scene,
                   "NAME: a level of the loader's list (Level_1), another scene of content/build.json (DummyGame), or "
                   "a level file");
    cli.add_option("--content", o.contentDir,
                   "DIR: content folder (default: beside the program, its ../share/bigbump, or above it)");
    cli.add_option("--platform", o.platform,
                   "desktop, phone, or phone-tracking (a phone that asks for tracking permission)")
        ->check(CLI::IsMember({"desktop", "phone", "phone-tracking"}));
    cli.add_option("--ads", o.ads, "fill (ads load) or nofill (every ad load fails)")
        ->check(CLI::IsMember({"fill", "nofill"}));
    // The membership check matters because InstallServices treats anything but "fail" and "cancel"
    // as success; a misspelt outcome would otherwise pass as "ok".
    cli.add_option("--backend", o.backend, "how the backend sign-in ends: ok, fail or cancel")
        ->check(CLI::IsMember({"ok", "fail", "cancel"}));
    cli.add_option("--tracking", o.tracking, "the answer to the tracking prompt of --platform phone-tracking")
        ->check(CLI::IsMember({"not-determined", "restricted", "denied", "authorized"}));
    cli.add_option("--edit", o.editScene,
                   "open a scene (of the build list, or a file) for editing instead of playing it");
    cli.add_option("--commands", o.commandsPath,
                   "with --edit: apply the edit commands of a JSON file (format in content/FORMAT.md)");
    cli.add_flag("--save", o.save, "with --edit: write the scene back to its file (headless: after --frames frames)");
    // StartSession falls back to info for a name it does not match, so a misspelling has to be
    // stopped here.
    cli.add_option("--log-level", o.logLevel,
                   "lowest level of log lines shown and traced: debug, info (default), warning or error")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));
    auto* shot = cli.add_option("--screenshot", o.screenshotPath, "FILE: write a PNG of frame --at-frame");
    auto* at = cli.add_option("--at-frame", o.screenshotFrame, "N: frame of the screenshot, 1 or more")
                   ->transform(bb::app::Decimal(1, INT64_MAX));
    // Each option requires the other, so giving a file without a frame, or a frame without a file,
    // is a parse error.
    shot->needs(at);
    at->needs(shot);
    try {
        // CLI11 reports help and version requests as exceptions derived from ParseError. Their
        // handlers must come before the general one, or --help would end as bad usage with code 2
        // instead of printing its text and returning 0.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        return Usage(e.what());
    }
    // -1 stands for "not given" and is accepted only when the option is absent; a -1 that came
    // from the command line is refused.
    if (o.frames < -1 || (o.frames == -1 && cli.count("--frames"))) return Usage("--frames must be 0 or more");
    // Phrased as a negated range so that NaN, which fails every comparison, is refused as well. 0
    // is refused and 1 is accepted.
    if (!(o.fixedDt > 0.0 && o.fixedDt <= 1.0)) return Usage("--fixed-dt must be in (0, 1] seconds");
    // The run loops count their first frame as 1, so a lower number would never match and no
    // picture would be written.
    if (!o.screenshotPath.empty() && o.screenshotFrame < 1) return Usage("--at-frame must be 1 or more");
    if (!o.contentDir.empty() && !std::filesystem::is_directory(o.contentDir))
        return Usage("--content: no folder '" + o.contentDir + "'");
    // StartSession looks at the bot first and would pass over the input file without a word.
    if (!o.bot.empty() && !o.inputPath.empty()) return Usage("--bot and --input cannot both drive the game");
    if (!o.tracking.empty() && o.platform != "phone-tracking")
        return Usage("--tracking answers the prompt of --platform phone-tracking only");
    // Checked before any mode starts, so a wrong name ends the program before a window opens or a
    // profile is locked.
    if (!o.bot.empty() && !bb::app::KnownBot(o.bot)) return Usage("unknown bot '" + o.bot + "'");
    if (o.botShops && o.bot.empty()) return Usage("--bot-shops needs a --bot");
    if (o.save && o.editScene.empty()) return Usage("--save needs --edit");
    if (!o.commandsPath.empty() && o.editScene.empty()) return Usage("--commands needs --edit");
    if (!o.editScene.empty() && !o.bot.empty()) return Usage("--edit opens a scene without playing it: no --bot");
    // Taken before the default frame count is filled in, so RunEdit can still tell that --frames
    // was not given. Each mode's result goes through ExitCodeAfterStop, which lets a stop signal
    // override even a successful code.
    if (!o.editScene.empty()) return bb::app::ExitCodeAfterStop(bb::app::RunEdit(o));
    // Only a headless run needs an end of its own; a windowed run keeps the negative value, which
    // its loop reads as no last frame.
    if (o.headless && o.frames < 0) o.frames = bb::app::kDefaultHeadlessFrames;
    // A window, or the offscreen driver for a headless screenshot.
    if (!o.headless || !o.screenshotPath.empty()) return bb::app::ExitCodeAfterStop(bb::app::RunWindowed(o));
    return bb::app::ExitCodeAfterStop(bb::app::RunHeadless(o));
}
