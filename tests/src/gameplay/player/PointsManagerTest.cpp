/*
 * Checks the run's coin counter, its label and the rules for banking results. A PointsManager
 * takes its starting total from the stored preferences when it is built, so a test that needs a
 * total stores it before MakePoints. Score and banking are static and are tested without a
 * manager.
 */
#include <gtest/gtest.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/TextLabel.h"
#include "src/gameplay/player/PointsManager.h"
#include "src/shared/GameConst.h"

namespace bb::game {
namespace {

// The points holder with its label, as the game scene authors it.
PointsManager& MakePoints() {
    SceneObject& o = Ctx().world.CreateObject("points");
    TextLabel& label = o.AddComponent<TextLabel>();
    // The build bracket lets the label be assigned before the component comes to life in EndBuild,
    // which shows the total on it.
    Ctx().world.BeginBuild();
    PointsManager& pm = o.AddComponent<PointsManager>();
    pm.pointsText = &label;
    Ctx().world.EndBuild({&o});
    return pm;
}
std::string Label(const PointsManager& pm) { return pm.pointsText->Text(); }

TEST(PointsManager, StartsAtTheStoredCoinTotal) {
    Prefs().SetInt(GameConst::PREFS_CURRENT_COINS, 120);
    const PointsManager& pm = MakePoints();
    EXPECT_EQ(pm.currentCoins(), 120);
    EXPECT_EQ(pm.currentScoreMult(), 0);
    EXPECT_EQ(pm.totalFollowers(), 0);
    EXPECT_EQ(pm.currentScore(), 0);
    EXPECT_EQ(Label(pm), "120");
}

TEST(PointsManager, OnlyPositiveAmountsAreAdded) {
    Prefs().SetInt(GameConst::PREFS_CURRENT_COINS, 10);
    PointsManager& pm = MakePoints();
    // Starting from 10, the 5 is added, while -3 and 0 are ignored, leaving 15.
    pm.ChangePoints(5);
    pm.ChangePoints(-3);
    pm.ChangePoints(0);
    EXPECT_EQ(pm.currentCoins(), 15);
    EXPECT_EQ(pm.coinsEarned(), 5);
    EXPECT_EQ(Label(pm), "15");
    pm.SetCoins(0);
    EXPECT_EQ(Label(pm), "0");
    EXPECT_EQ(pm.currentCoins(), 0);
    EXPECT_EQ(pm.coinsEarned(), 0);  // a zeroed counter earns nothing, never a debt
}

// A plain signed overflow is undefined in C++, so the wrap from the largest to the smallest value
// has to be made explicitly.
TEST(PointsManager, CountersWrapAroundIn32Bits) {
    PointsManager& pm = MakePoints();
    pm.SetCoins(INT32_MAX);
    pm.ChangePoints(1);
    EXPECT_EQ(pm.currentCoins(), INT32_MIN);
}

TEST(PointsManager, ScoreIsTheWrappedProductAndNeverNegative) {
    const struct {
        int32_t mult, followers, score;
    } cases[] = {
        {3, 7, 21}, {0, 7, 0}, {-2, 5, 0}, {4, 3, 12}, {65536, 32768, 0}, {65536, 65537, 65536},
    };
    for (const auto& c : cases) EXPECT_EQ(PointsManager::ScoreOf(c.mult, c.followers), c.score);
}

TEST(PointsManager, BankingRules) {
    PointsManager::RegisterNewHighscore(21);
    EXPECT_EQ(Prefs().GetInt(GameConst::PREFS_CURRENT_HIGH_XP), 21);
    // A stored 30 survives a score of 21, while a stored 20 is replaced by it.
    Prefs().SetInt(GameConst::PREFS_CURRENT_HIGH_XP, 30);
    PointsManager::RegisterNewHighscore(21);
    EXPECT_EQ(Prefs().GetInt(GameConst::PREFS_CURRENT_HIGH_XP), 30);
    Prefs().SetInt(GameConst::PREFS_CURRENT_HIGH_XP, 20);
    PointsManager::RegisterNewHighscore(21);
    EXPECT_EQ(Prefs().GetInt(GameConst::PREFS_CURRENT_HIGH_XP), 21);

    PointsManager::RegisterNewCoins(15);
    EXPECT_EQ(Prefs().GetInt(GameConst::PREFS_CURRENT_COINS), 15);
}

}  // namespace
}  // namespace bb::game
