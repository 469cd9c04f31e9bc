/*
 * Exercises a slot table whose keys pair an index with a generation, so that a reused slot can be
 * told from its earlier use. Values are put in, released and looked up again through their keys,
 * checking stale keys, stable addresses and the order of a walk.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/objects/GenerationalTable.h"

namespace bb {
namespace {

// Pages of four slots, so that a handful of values spans several pages.
using Table = GenerationalTable<std::unique_ptr<int>, 2>;

// Acquire fills in the key and returns the slot's value by reference, which is then assigned.
SlotKey Put(Table& t, int v) {
    SlotKey k;
    t.Acquire(k) = std::make_unique<int>(v);
    return k;
}

TEST(GenerationalTables, AStaleKeyNeverReachesTheValuePutInItsSlotAgain) {
    Table t;
    const SlotKey a = Put(t, 1);
    EXPECT_FALSE(a.None());
    t.Release(a);
    EXPECT_EQ(t.Find(a), nullptr);
    const SlotKey b = Put(t, 2);  // takes the freed slot
    EXPECT_EQ(b.index, a.index);
    EXPECT_NE(b.generation, a.generation);
    EXPECT_EQ(t.Find(a), nullptr);
    ASSERT_NE(t.Find(b), nullptr);
    EXPECT_EQ(**t.Find(b), 2);
    t.Release(a);  // stale: frees nothing
    EXPECT_NE(t.Find(b), nullptr);
    EXPECT_EQ(t.LiveCount(), 1u);
    EXPECT_EQ(t.Find(SlotKey{}), nullptr);
    EXPECT_EQ(t.Find(SlotKey{b.index + 100, 1}), nullptr);  // past the end
}

TEST(GenerationalTables, ValuesKeepTheirAddressesAsTheTableGrowsAndAreWalkedInSlotOrder) {
    Table t;
    std::vector<SlotKey> keys;
    // These point at the stored unique_ptr itself, not at its int, so they would change if the
    // table moved its values while growing.
    std::vector<const std::unique_ptr<int>*> addresses;
    for (int i = 0; i < 11; ++i) {
        keys.push_back(Put(t, i));
        addresses.push_back(t.Find(keys.back()));
    }
    // Eleven values span three pages of four slots. Releasing 0, 3, 6 and 9 leaves gaps in each
    // page and seven live values.
    for (int i = 0; i < 11; i += 3) t.Release(keys[size_t(i)]);
    std::vector<int> walked;
    t.ForEach([&](const std::unique_ptr<int>& v) { walked.push_back(*v); });
    EXPECT_EQ(walked, (std::vector<int>{1, 2, 4, 5, 7, 8, 10}));
    for (int i = 1; i < 11; i += 3) EXPECT_EQ(t.Find(keys[size_t(i)]), addresses[size_t(i)]);
    EXPECT_EQ(t.LiveCount(), 7u);
}

}  // namespace
}  // namespace bb
