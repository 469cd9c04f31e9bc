// The timing tap's needle and judging, and the coins a landing multiplies, as
// the win screen writes the sum.
#include <gtest/gtest.h>

#include <climits>

#include "src/gameplay/finale/PunchTiming.h"
#include "src/gameplay/player/PointsManager.h"
#include "src/screens/WinScreen.h"
#include "src/shared/GameSettings.h"

namespace bb::game {
namespace {

TEST(PunchTiming, TheNeedleSweepsToAndFroAndATapIsJudgedByItsDistanceFromTheMiddle) {
    // 0.5 s a way: the middle at 0.25 s and again at 0.75 s, back at the start after 1 s.
    const struct {
        double t;
        float at;
    } sweep[] = {{0, 0}, {0.25, 0.5f}, {0.5, 1}, {0.75, 0.5f}, {1.0, 0}, {1.1, 0.2f}, {-1, 0}};
    for (const auto& c : sweep) EXPECT_NEAR(PunchTiming::NeedleAfter(c.t, 0.5f), c.at, 1e-5f) << c.t;

    GameSettings s;  // green 0.38..0.62, perfect 0.46..0.54; +20 and +40
    using R = PunchTiming::Result;
    const struct {
        float at;
        R result;
        float force;
    } taps[] = {{0.5f, R::Perfect, 40}, {0.54f, R::Perfect, 40}, {0.45f, R::Good, 20},
                {0.62f, R::Good, 20},   {0.63f, R::Miss, 0},     {0.0f, R::Miss, 0}};
    for (const auto& c : taps) {
        EXPECT_EQ(PunchTiming::Judge(c.at, s), c.result) << c.at;
        EXPECT_EQ(PunchTiming::ForceOf(c.result, s), c.force) << c.at;
    }
    EXPECT_EQ(PunchTiming::ForceOf(R::None, s), 0);
}

TEST(PunchTiming, ALandingMultipliesTheCoinsAsItsLabelReadsAndTheSumSaysSo) {
    const struct {
        int32_t coins;
        float value;
        int32_t banked;
        const char* sum;
    } cases[] = {
        {12, 3.4f, 40, "12 x 3.4 = 40"},  // 40.8, rounded down
        {10, 3.4f, 34, "10 x 3.4 = 34"},  // 3.4f is a hair below 3.4: read as the label shows it
        {7, 2.0f, 14, "7 x 2 = 14"},
        {0, 5.1f, 0, "0 x 5.1 = 0"},
        {INT32_MAX, 6.0f, INT32_MAX, nullptr},  // never wraps
        {5, 0.0f, 0, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PointsManager::MultipliedCoins(c.coins, c.value), c.banked) << c.coins << " x " << c.value;
        if (c.sum) {
            EXPECT_EQ(WinScreen::SumText({true, c.coins, c.value, c.banked}), c.sum);
        }
    }
}

}  // namespace
}  // namespace bb::game
