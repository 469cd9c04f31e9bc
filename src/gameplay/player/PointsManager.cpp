/*
 * Counts coins, followers and multiplier in memory and keeps the stored totals apart from them.
 * Creation loads the coin total into the counter and remembers it as the starting point; later
 * changes to the counter touch only memory and the label. The preferences are written solely by
 * the two static Register operations, which read the stored value afresh and need no instance.
 */
#include "src/gameplay/player/PointsManager.h"

#include <algorithm>
#include <cmath>
#include "engine/core/reflection/TypeBuilder.h"

#include "engine/storage/PrefsStore.h"
#include "engine/ui/TextLabel.h"
#include "src/shared/GameConst.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<PointsManager>("PointsManager")
                            .Op("SetCoins", &PointsManager::SetCoins)
                            .Op("ChangePoints", &PointsManager::ChangePoints)
                            .Op("AddFollowers", &PointsManager::AddFollowers)
                            .Op("AddMultValue", &PointsManager::AddMultValue)
                            .Field("pointsText", &PointsManager::pointsText)
                            .Done();

// Two's-complement wrap-around without signed overflow.
int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
}  // namespace

void PointsManager::OnCreate() {
    (void)registered;
    currentScoreMult_ = 0;
    totalFollowers_ = 0;
    currentCoins_ = Prefs().GetInt(GameConst::PREFS_CURRENT_COINS, 0);
    coinsAtStart_ = currentCoins_;
    RefreshLabel();
}

int32_t PointsManager::ScoreOf(int32_t mult, int32_t followers) {
    // The product is formed unsigned because signed overflow is undefined: 65536 x 32768 wraps to
    // the lowest int and so scores 0.
    const int32_t product = int32_t(uint32_t(mult) * uint32_t(followers));
    return product < 0 ? 0 : product;
}

int32_t PointsManager::MultipliedCoins(int32_t coins, float value) {
    // The test is written as !(value > 0) so that NaN is turned away too.
    if (coins <= 0 || !(value > 0)) return 0;
    // Rounding to whole tenths removes float noise, and the cap at 1e6 keeps the 64-bit product
    // from overflowing. For example, 7 coins at 2.5 give 7 x 25 / 10 = 17.
    const int64_t tenths = std::llround(std::min(double(value), 1e6) * 10.0);
    const int64_t product = int64_t(coins) * tenths / 10;
    return product > INT32_MAX ? INT32_MAX : int32_t(product);
}

int32_t PointsManager::coinsEarned() const {
    // Widened before subtracting, since the gap between two 32-bit values may not fit in 32 bits.
    const int64_t grown = int64_t(currentCoins_) - int64_t(coinsAtStart_);
    return grown < 0 ? 0 : grown > INT32_MAX ? INT32_MAX : int32_t(grown);
}

int32_t PointsManager::currentScore() const { return ScoreOf(currentScoreMult_, totalFollowers_); }

void PointsManager::SetCoins(int32_t points) {
    currentCoins_ = points;
    RefreshLabel();
}

void PointsManager::ChangePoints(int32_t points) {
    if (points > 0) currentCoins_ = WrapAdd(currentCoins_, points);
    RefreshLabel();
}

void PointsManager::AddFollowers(int32_t i) { totalFollowers_ = WrapAdd(totalFollowers_, i); }

void PointsManager::AddMultValue(int32_t i) { currentScoreMult_ = WrapAdd(currentScoreMult_, i); }

void PointsManager::RegisterNewCoins(int32_t coins) {
    const int32_t stored = Prefs().GetInt(GameConst::PREFS_CURRENT_COINS, 0);
    // Adds to the stored total, so the argument must be the gain alone; passing currentCoins()
    // would count the starting coins twice.
    Prefs().SetInt(GameConst::PREFS_CURRENT_COINS, WrapAdd(stored, coins));
}

void PointsManager::RegisterNewHighscore(int32_t newScore) {
    if (Prefs().GetInt(GameConst::PREFS_CURRENT_HIGH_XP, 0) < newScore)
        Prefs().SetInt(GameConst::PREFS_CURRENT_HIGH_XP, newScore);
}

void PointsManager::RefreshLabel() {
    if (TextLabel* label = pointsText.Get()) label->SetText(std::to_string(currentCoins_));
}

}  // namespace bb::game
