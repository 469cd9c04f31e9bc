/*
 * Plays one level without a window and reports how the run went. PlayLevel starts a session,
 * listens for the start and the end of play, and steps frames until the run ends or the time is
 * up. The callbacks fill in the outcome, while the loop watches the player for the end line and
 * for death. The run lives in the engine context reached through Ctx() and EngineWorld(), so runs
 * in one process must follow one another, each ending with the context reset.
 */
#include "tools/validator/LevelRun.h"

#include <atomic>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include <unistd.h>

#include "app/AppOptions.h"
#include "app/Bots.h"
#include "app/Session.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "src/gameplay/crowd/BumpableNPC.h"
#include "src/gameplay/player/GameMechanicHandler.h"
#include "src/gameplay/player/PointsManager.h"
#include "src/phase/GameStatesManager.h"
#include "src/shared/Tags.h"
#include "tools/validator/HumanHand.h"

namespace bb::validator {

namespace {

using game::GameMechanicHandler;
using game::GameStatesManager;
using game::PlayerState;

constexpr double kFrame = 1.0 / 60.0;

// A save-data folder of its own for each run, so no run starts where another left off.
std::filesystem::path FreshProfile() {
    // The process id separates parallel workers, the counter separates runs within one process.
    // Removing the folder clears what an earlier process with the same id may have left.
    static std::atomic<int> counter{0};
    const auto dir = std::filesystem::temp_directory_path() /
                     ("bigbump-validator-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    return dir;
}

// Who killed the player: a larger crowd character touching it, or else an obstacle.
std::string Killer(const GameMechanicHandler& player) {
    const glm::vec3 p = player.GetTransform().Position();
    for (game::BumpableNPC* npc : EngineWorld().FindAll<game::BumpableNPC>()) {
        const glm::vec3 q = npc->GetTransform().Position();
        // Sizes 3 and 2 give a reach of 0.6 * 5 = 3, measured on the ground plane without height.
        // A character of equal size is not blamed.
        const float reach = 0.6f * (npc->npcSize() + player.playerCurrentSize());
        if (npc->npcSize() > player.playerCurrentSize() && std::hypot(q.x - p.x, q.z - p.z) < reach) return "crowd";
    }
    return "obstacle";
}

// The lane's z range: from where the player stood at the start to the end line.
float LaneShare(float z, float startZ) {
    const SceneObject* end = EngineWorld().FindWithTag(game::tags::kEndLevelPoint);
    if (!end) return 0;
    // Start 10, end 110 and z 85 give 0.75. The share is not clamped, so it passes 1 beyond the
    // end line; without an end point or a positive length it is 0.
    const float length = end->GetTransform().Position().z - startZ;
    return length > 0 ? (z - startZ) / length : 0;
}

}  // namespace

RunResult PlayLevel(const std::string& scene, uint64_t seed, double maxSeconds, const std::string& contentDir,
                    bool hand) {
    app::AppOptions o;
    o.headless = true;
    o.bot = "greedy";
    o.logLevel = "warning";  // a run's sign-in and ad lines say nothing about difficulty
    o.scene = scene;
    o.seed = seed;
    o.contentDir = contentDir;
    const std::filesystem::path profile = FreshProfile();
    o.profileDir = profile.string();
    std::string error;
    if (app::StartSession(o, error) != app::kOk) {
        app::EndSession();
        ResetContext();
        std::filesystem::remove_all(profile);
        throw std::runtime_error(error);
    }
    Context& ctx = Ctx();
    // The greedy bot decides; a person's hand, another one for each seed, plays it.
    if (hand) ctx.Install(SystemSlot::Input, std::make_unique<HumanHand>(app::MakeBot("greedy"), seed));
    RunResult r;
    double startTime = -1;
    float startZ = 0;
    int token = 0;
    // The callbacks hold references to locals of this function, so both must be unsubscribed
    // before it returns. Only the first start counts.
    GameStatesManager::onInGame().Subscribe(&token, "Validator", [&] {
        if (startTime >= 0) return;
        startTime = ctx.clock.Time();
        if (const auto* gm = EngineWorld().FindSingle<GameMechanicHandler>()) startZ = gm->GetTransform().Position().z;
    });
    GameStatesManager::onGameOver().Subscribe(&token, "Validator", [&](bool won) {
        if (r.finished) return;
        r.finished = true;
        r.won = won;
        // If no start was seen, startTime is still -1; the max keeps that from adding a second.
        r.runTime = ctx.clock.Time() - std::max(startTime, 0.0);
        if (won)
            if (const auto* points = EngineWorld().FindSingle<game::PointsManager>()) r.score = points->currentScore();
    });
    const auto frames = int64_t(maxSeconds / kFrame);
    // The limit is in game time: 60 seconds are about 3600 frames, however fast they run. When a
    // frame ends the run, the checks below still see that frame, so a death in it is recorded.
    for (int64_t i = 0; i < frames && !r.finished; ++i) {
        RunFrame(ctx, kFrame);
        const auto* gm = EngineWorld().FindSingle<GameMechanicHandler>();
        if (gm && startTime >= 0 && LaneShare(gm->GetTransform().Position().z, startZ) >= 1) r.reachedEnd = true;
        // A negative deathAt means no death noted yet, so the place and the killer come from the
        // first frame that shows the player dead.
        if (gm && r.deathAt < 0 && gm->characterState() == PlayerState::Dead) {
            r.deathAt = LaneShare(gm->GetTransform().Position().z, startZ);
            r.killer = Killer(*gm);
        }
    }
    GameStatesManager::onInGame().Unsubscribe(&token, "Validator");
    GameStatesManager::onGameOver().Unsubscribe(&token, "Validator");
    app::EndSession();
    ResetContext();
    std::filesystem::remove_all(profile);
    return r;
}

}  // namespace bb::validator
