/*
 * Checks how a player's size is turned into body shape weight, camera distance and forward speed,
 * and how size grows and shrinks between its bounds, through static calls that take a size and a
 * GameSettings.
 */
#include <gtest/gtest.h>

#include "src/gameplay/player/GrowthRules.h"
#include "src/shared/GameSettings.h"

namespace bb::game {
namespace {

// The presentations of a size with the defaults of a new record.
TEST(GrowthRules, PresentationsOfEachSizeWithTheDefaults) {
    GameSettings s;
    s.forwardSpeed = 9;
    s.forwardSpeedMax = 14;
    s.forwardSpeedSizeMult = 0.25f;
    // With these settings the speed is 9 + (14 - 9) * size * 0.25, so size 2 gives 11.5. Size 4
    // brings the factor to exactly 1, hence 14.
    const struct {
        float size, weight, camera, speed;
    } cases[] = {
        {1.0f, 40.0f, 35.0f / 3, 10.25f}, {1.25f, 47.5f, 145.0f / 12, 10.5625f}, {2.0f, 70.0f, 40.0f / 3, 11.5f},
        {3.0f, 100.0f, 15.0f, 12.75f},    {4.0f, 100.0f, 15.0f, 14.0f},  // past every bound: the blends clamp
        {0.0f, 10.0f, 10.0f, 9.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(GrowthRules::BodyShapeWeight(c.size, s), c.weight) << c.size;
        EXPECT_FLOAT_EQ(GrowthRules::CameraDistance(c.size, s), c.camera) << c.size;
        EXPECT_FLOAT_EQ(GrowthRules::ForwardSpeed(c.size, s), c.speed) << c.size;
    }
    s.forwardSpeedSizeMult = 0;  // pins the speed to forwardSpeed
    EXPECT_FLOAT_EQ(GrowthRules::ForwardSpeed(3, s), 9);
}

TEST(GrowthRules, SizeStepsAreClampedToTheBounds) {
    const GameSettings s;
    // Growing adds 0.25 and shrinking takes off 1, held to 1 to 3. From 0.5, growing reaches 0.75
    // and is lifted to 1.
    const struct {
        float from, grown, shrunk;
    } cases[] = {
        {1.0f, 1.25f, 1.0f}, {1.25f, 1.5f, 1.0f}, {2.9f, 3.0f, 1.9f}, {3.0f, 3.0f, 2.0f}, {0.5f, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(GrowthRules::GrownSize(c.from, s), c.grown) << c.from;
        EXPECT_FLOAT_EQ(GrowthRules::ShrunkSize(c.from, s), c.shrunk) << c.from;
    }
}

TEST(GrowthRules, BlendClampsItsWeight) {
    EXPECT_EQ(GrowthRules::Blend(10, 20, -1), 10);
    EXPECT_EQ(GrowthRules::Blend(10, 20, 2), 20);
}

}  // namespace
}  // namespace bb::game
