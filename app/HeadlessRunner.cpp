#include "app/HeadlessRunner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/Session.h"
#include "app/StopSignal.h"
#include "engine/content/ContentError.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/SdkServices.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/UiDrawList.h"
#include "src/phase/GameStatesManager.h"
#include "src/shared/GameConst.h"
#include "src/shared/RunStats.h"

namespace bb::app {

int RunHeadless(const AppOptions& o) {
    std::string error;
    if (int code = StartSession(o, error); code != kOk) {
        std::fprintf(stderr, "bigbump: %s\n", error.c_str());
        EndSession();
        return code;
    }
    // Whatever the run ends with, its output must be whole: a trace that lost a line ends it.
    Context& ctx = Ctx();
    // No window: nothing will draw the UI's quads, so they are not made.
    EngineUiDrawList().drawn = false;
    // The result of the last run that ended, and the runs of the session, for the summary.
    std::string result;
    int levelsPlayed = 0, wins = 0, losses = 0;
    game::GameStatesManager::onGameOver().Subscribe(&result, "Summary", [&](bool won) {
        result = won ? " (won)" : " (lost)";
        ++(won ? wins : losses);
    });
    game::GameStatesManager::onInGame().Subscribe(&result, "Summary", [&] { ++levelsPlayed; });
    const auto start = std::chrono::steady_clock::now();
    int64_t played = 0;
    try {
        // A stop signal ends the run after the frame it came in.
        for (; played < o.frames && !StopSignal() && !ctx.trace.Failed(); ++played) RunFrame(ctx, o.fixedDt);
    } catch (const ContentError& e) {
        // A scene loaded during the run was malformed; nothing of it was loaded.
        std::fprintf(stderr, "bigbump: %s\n", e.what());
        game::GameStatesManager::onGameOver().Unsubscribe(&result, "Summary");
        game::GameStatesManager::onInGame().Unsubscribe(&result, "Summary");
        EndSession();
        return kBadContent;
    }
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    const auto* holder = game::GameStatesManager::instance();
    std::printf("bigbump headless: %lld frames, %.3f s of game time, %.3f ms per frame\n", (long long)played,
                ctx.clock.Time(), played > 0 ? wallMs / double(played) : 0.0);
    std::printf("state: %s%s\n", holder ? game::GameStateName(holder->currentState) : "none",
                holder && holder->currentState == game::GameStates::gameOver ? result.c_str() : "");
    std::printf("%s\n", game::RunStats::Get().Summary().c_str());
    // Ads as the network counts them: each one that covered the screen.
    auto* services = ctx.SystemAs<sdk::SdkServices>(SystemSlot::Services);
    std::printf("levels played: %d  wins: %d  losses: %d  ads shown: %d\n", levelsPlayed, wins, losses,
                services ? services->Ads().Stats().shown : 0);
    // Each read writes a trace line: read them in this order, not in an argument list whose order the
    // compiler chooses.
    const int coins = Prefs().GetInt(game::GameConst::PREFS_CURRENT_COINS, 0);
    const int highScore = Prefs().GetInt(game::GameConst::PREFS_CURRENT_HIGH_XP, 0);
    const int level = Prefs().GetInt(game::GameConst::PREFS_CURRENT_LEVEL, 0) + 1;
    // What the store holds; when its last write failed, the disk holds something older, and the summary says so.
    const std::string& unsaved = Prefs().LastWriteError();
    std::printf("coins: %d  high score: %d  level: %d%s\n", coins, highScore, level,
                unsaved.empty() ? "" : ("  (not saved: " + unsaved + ")").c_str());
    game::GameStatesManager::onGameOver().Unsubscribe(&result, "Summary");
    game::GameStatesManager::onInGame().Unsubscribe(&result, "Summary");
    if (const std::string traceError = EndSession(); !traceError.empty()) {
        std::fprintf(stderr, "bigbump: %s\n", traceError.c_str());
        return kOutputFailed;
    }
    return kOk;
}

}  // namespace bb::app
