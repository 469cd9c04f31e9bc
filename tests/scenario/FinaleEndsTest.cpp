// Every run ends, whatever the final character does within the forces its
// settings allow: the end of the shipped first level is played across the
// ranges of both force multipliers, with no small character knocked and with
// every one, and each run must reach the game-over screen (a flight past the
// path falls in the water's zone, and anything else ends by the time limit
// after the punch). With the shipped
// forces, a player who knocked every small character lands: a punch that
// strong never overshoots the meter path.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentRoot.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/storage/PrefsStore.h"
#include "src/gameplay/finale/LevelEnderSequence.h"
#include "src/gameplay/player/GameMechanicHandler.h"
#include "src/gameplay/run/RunState.h"
#include "src/phase/GameStatesManager.h"
#include "src/screens/PauseMenu.h"
#include "src/shared/GameConst.h"
#include "src/shared/GameSettings.h"
#include "src/shared/Tags.h"
#include "tests/scenario/PlayLevel.h"
#include "tests/src/shared/SharedSettings.h"

namespace bb::game {
namespace {

struct Ending {
    bool ended = false, won = false;
    double secondsAfterLine = 0;  // from the end line to the game-over screen
};

GameSettings Shipped() { return GameSettings::FromFile(ContentRoot() + "/GameSOs/Game Settings.json"); }

Ending PlayTheEnd(const GameSettings& settings, bool knockEverySmall, float tapForce = 0,
                  const std::function<void()>& onLanded = {}, const std::string& level = "Level_1") {
    ResetContext();
    testing::ShareSettings(settings);
    Context& ctx = Ctx();
    test::InstallPlaySystems(ctx);
    test::LoadLevelOverGameScene(ctx, level);
    for (int i = 0; i < 3; ++i) RunFrame(ctx, 1.0 / 60.0);
    for (SceneObject* o : ctx.world.FindAllWithTag(tags::kFinalSmallNPC)) {
        if (!knockEverySmall) {
            ctx.world.Destroy(*o);
            continue;
        }
        // On the centre line, where the player runs straight through them all.
        glm::vec3 p = o->GetTransform().Position();
        p.x = 0;
        o->GetTransform().SetPosition(p);
    }
    SceneObject* player = ctx.world.FindWithTag(tags::kPlayer);
    SceneObject* end = ctx.world.FindWithTag(tags::kEndLevelPoint);
    if (!player || !end) {
        ADD_FAILURE() << "no player or end line in Level_1";
        return {};
    }
    player->GetComponent<GameMechanicHandler>()->BeginMoving();
    player->GetTransform().SetPosition({0, 0, end->GetTransform().Position().z - 8});
    Ending out;
    int token = 0;
    GameStatesManager::onGameOver().Subscribe(&token, "FinaleEnds", [&out](bool won) {
        out.ended = true;
        out.won = won;
    });
    const double start = ctx.clock.Time();
    // Far longer than any finale: a run that has not ended by then never will.
    bool landed = false, tapped = false;
    for (int i = 0; i < 60 * 60 && !out.ended; ++i) {
        RunFrame(ctx, 1.0 / 60.0);
        // The strongest tap the timing bar gives, as the punch zone takes over.
        if (!tapped && RunState::Get().finale.endBegan) {
            tapped = true;
            if (tapForce > 0) player->GetComponent<GameMechanicHandler>()->AddEndForce(tapForce);
        }
        if (!landed && RunState::Get().finale.ended) {
            landed = true;
            if (onLanded) onLanded();
        }
    }
    GameStatesManager::onGameOver().Unsubscribe(&token, "FinaleEnds");
    out.secondsAfterLine = ctx.clock.Time() - start;
    return out;
}

TEST(FinaleEnds, EveryForceTheSettingsAllowEndsTheRun) {
    const GameSettings shipped = Shipped();
    for (const float up : {100.0f, 140.0f, 180.0f, 220.0f, 260.0f})
        for (const float forward : {1.0f, 1.5f, 2.0f, 2.5f, 3.0f})
            for (const bool knockAll : {false, true}) {
                SCOPED_TRACE("up " + std::to_string(up) + ", forward " + std::to_string(forward) +
                             (knockAll ? ", every small character knocked and a perfect tap" : ", none knocked"));
                GameSettings s = shipped;
                s.finalNPCUpwardForceMult = up;
                s.finalNPCForwardForceMult = forward;
                const Ending e = PlayTheEnd(s, knockAll, knockAll ? shipped.timingPerfectForce : 0);
                EXPECT_TRUE(e.ended) << "still no result " << e.secondsAfterLine << " s after the end line";
            }
}

// On every shipped level (they hold one to five small characters), without a tap and with the strongest one.
TEST(FinaleEnds, WithTheShippedForcesKnockingEverySmallCharacterLands) {
    const GameSettings shipped = Shipped();
    for (int n = 1; n <= 12; ++n) {
        const std::string level = "Level_" + std::to_string(n);
        for (const float tap : {0.0f, shipped.timingPerfectForce}) {
            const Ending e = PlayTheEnd(shipped, true, tap, {}, level);
            EXPECT_TRUE(e.ended) << level << ", tap " << tap;
            EXPECT_TRUE(e.won) << level << ": the punch overshot the meter path (tap " << tap << ")";
        }
    }
}

// Between the landing and the win screen the run is decided: the pause menu's
// restart, and the body rolling on into the water, change nothing, and the
// won run is banked.
TEST(FinaleEnds, ALandedRunIsBankedWhateverComesAfterTheLanding) {
    bool asked = false;
    const Ending e = PlayTheEnd(Shipped(), true, 0, [&asked] {
        PauseMenu* menu = EngineWorld().FindSingle<PauseMenu>();
        LevelEnderSequence* ender = EngineWorld().FindSingle<LevelEnderSequence>();
        ASSERT_TRUE(menu && ender);
        menu->Pause();
        EXPECT_FALSE(menu->Paused());
        menu->Restart();
        ender->EndLevelFail();
        asked = true;
    });
    EXPECT_TRUE(asked);
    EXPECT_TRUE(e.ended);
    EXPECT_TRUE(e.won);
    EXPECT_GT(Prefs().GetInt(GameConst::PREFS_CURRENT_COINS), 0);
}

}  // namespace
}  // namespace bb::game
