#include <gtest/gtest.h>

#include "src/shared/Clamp.h"

namespace bb::game {
namespace {

TEST(Clamp, TestsTheLowBoundFirst) {
    // With crossed bounds a value below both takes the low one, any other the high one.
    EXPECT_EQ(Clamp(5, 3, 1), 1);
    EXPECT_EQ(Clamp(0, 3, 1), 3);
    EXPECT_EQ(Clamp(2, 1, 3), 2);
    EXPECT_EQ(Clamp01(-0.5f), 0);
    EXPECT_EQ(Clamp01(1.5f), 1);
}

}  // namespace
}  // namespace bb::game
