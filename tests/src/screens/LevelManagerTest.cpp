/*
 * Checks how a level picks its entry from a table of thresholds. The first tests call the static
 * Choose on tables built in memory, and the random one also compares the state of the shared
 * engine generator. The later tests go through a LevelManager component: they write table assets,
 * point a manager at one by path and run frames before reading back what it chose or logged.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/core/runtime/LogCapture.h"
#include "engine/core/runtime/Random.h"
#include "engine/storage/PrefsStore.h"
#include "src/screens/LevelManager.h"
#include "src/shared/GameConst.h"
#include "tests/engine/scene/ContentFixture.h"

namespace bb::game {
namespace {

// Entries keep the order of the arguments and are not sorted, which the {9, 4} case relies on.
LevelDataObj Table(std::initializer_list<int32_t> thresholds) {
    LevelDataObj t;
    for (int32_t m : thresholds) t.allLevels.push_back({m, "up to " + std::to_string(m)});
    return t;
}

TEST(LevelDataChoice, TheFirstCoveringEntryWinsInAuthoredOrder) {
    using enum LevelSystem;
    const struct {
        std::initializer_list<int32_t> table;
        LevelSystem policy;
        int32_t level, want;
    } cases[] = {
        {{9, 4}, Sequence_RepeatHighest, 2, 9},      // not sorted: 9 comes first and covers 2
        {{4, 9, 19}, Sequence_RepeatHighest, 4, 4},  // a threshold equal to the level covers it
        {{4, 9, 19}, Sequence_RepeatHighest, 5, 9},
        {{4, 9, 19}, Sequence_RepeatHighest, 20, 19},  // past every threshold: the last entry
        {{4, 9, 19}, Sequence_RandomHighest, 12, 19},
    };
    for (const auto& c : cases) {
        const LevelDataObj t = Table(c.table);
        const LevelData* chosen = LevelManager::Choose(t, c.policy, c.level);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->MaxLevels, c.want) << "level " << c.level;
    }
}

TEST(LevelDataChoice, RandomPoliciesDrawFromTheWholeTable) {
    const LevelDataObj t = Table({4, 9, 19});
    std::set<int32_t> pastLast, anyLevel;
    // Level 50 lies past the last threshold, 19, so the first policy has to draw; the second draws
    // even for level 0, which 4 would cover. With three entries, 200 rounds make a missed one
    // practically impossible.
    for (int i = 0; i < 200; ++i) {
        pastLast.insert(LevelManager::Choose(t, LevelSystem::Sequence_RandomHighest, 50)->MaxLevels);
        anyLevel.insert(LevelManager::Choose(t, LevelSystem::CompleteRandom, 0)->MaxLevels);
    }
    EXPECT_EQ(pastLast, (std::set<int32_t>{4, 9, 19}));
    EXPECT_EQ(anyLevel, (std::set<int32_t>{4, 9, 19}));
    // The draw is made even when a covering entry is then found.
    Random expected = EngineRandom();
    (void)expected.Range(0, 3);
    // Level 0 is covered by 4, yet the generator must move on by one draw. The copy taken
    // beforehand made the same draw, so the next numbers agree only if Choose drew exactly once.
    LevelManager::Choose(t, LevelSystem::Sequence_RandomHighest, 0);
    EXPECT_EQ(EngineRandom().Next(), expected.Next());
}

class LevelDataAsset : public test::ContentFixture {
protected:
    LevelManager& Manager(const std::string& table) {
        LevelManager& m = Ctx().world.CreateObject("Managers").AddComponent<LevelManager>();
        // The path is set after the component has been added, so the manager can't choose in
        // AddComponent; the pick is expected once a frame has run.
        m.levelDataObj = table;
        return m;
    }
};

TEST_F(LevelDataAsset, TheStoredLevelPicksFromTheAuthoredTableWhenThePlayStarts) {
    Write("GameSOs/Level Data",
          {{"allLevels", {{{"MaxLevels", 4}, {"DummyData", "early"}}, {{"MaxLevels", 9}, {"DummyData", "later"}}}}});
    // 7 is above 4 and within 9, so the second entry is the first to cover it. The stored number
    // is compared as it is, with no offset.
    Prefs().SetInt(GameConst::PREFS_CURRENT_LEVEL, 7);
    LevelManager& m = Manager("GameSOs/Level Data");
    RunFrame(Ctx(), 1.0 / 60.0);
    EXPECT_EQ(m.levelData.MaxLevels, 9);
    EXPECT_EQ(m.levelData.DummyData, "later");
    EXPECT_EQ(LevelManager::GetCurrentLevel(), 7);
}

TEST_F(LevelDataAsset, AMissingEmptyOrBrokenTableLogsOneErrorAndChoosesNothing) {
    Write("GameSOs/Empty", {{"allLevels", nlohmann::json::array()}});
    Write("GameSOs/Broken", {{"allLevels", {{{"MaxLevels", "four"}}}}});
    const struct {
        const char* table;
        const char* says;
    } cases[] = {
        {"", "no level data table"},
        {"GameSOs/Empty", "has no entries"},
        {"GameSOs/Broken", "allLevels[0].MaxLevels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // The reset comes before the capture and the manager, so the count below holds this case's
        // errors alone.
        ResetContext();
        LogCapture log;
        LevelManager& m = Manager(c.table);
        RunFrame(Ctx(), 1.0 / 60.0);
        // A second frame shows that the error is not logged again while the table stays unusable.
        RunFrame(Ctx(), 1.0 / 60.0);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.says));
        EXPECT_EQ(m.levelData.MaxLevels, 0);
        EXPECT_EQ(m.levelData.DummyData, "");
    }
}

}  // namespace
}  // namespace bb::game
