/*
 * Checks that a layer passes only when its bit, read as a signed value, is positive: layer 31
 * fails even against a full mask.
 */
#include <gtest/gtest.h>

#include "src/shared/LayerMask.h"

namespace bb::game {
namespace {

TEST(LayerMask, MembershipReadsTheBitAsSigned) {
    const struct {
        int layer;
        int32_t mask;
        bool in;
    } cases[] = {
        {9, 1 << 9, true}, {8, 1 << 9, false}, {0, 1, true},    {31, int32_t(0x80000000u), false},
        {31, -1, false},   {30, -1, true},     {-1, -1, false}, {32, -1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(LayerInMask(c.layer, c.mask), c.in) << c.layer;
}

}  // namespace
}  // namespace bb::game
