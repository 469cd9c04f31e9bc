/*
 * Picks one entry of a level table at start and keeps a copy of it. FindAndAssignLevelData gets
 * the level from Loader, loads the table and leaves the decision to Choose, which needs no
 * component and can be called on its own. A missing table, a ContentError or an empty table ends
 * in a logged error and an empty entry.
 */
#include "src/screens/LevelManager.h"

#include "engine/content/ContentError.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/Random.h"
#include "engine/scene/AssetCache.h"
#include "src/flow/Loader.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<LevelManager>("LevelManager")
                            .Enum("levelSystem", &LevelManager::levelSystem,
                                  {{"Sequence_RepeatHighest", 0}, {"Sequence_RandomHighest", 1}, {"CompleteRandom", 2}})
                            .Field("levelDataObj", &LevelManager::levelDataObj, FieldHint::Asset)
                            .Done();
}  // namespace

void LevelManager::OnStart() {
    (void)registered;
    levelData = FindAndAssignLevelData();
}

int32_t LevelManager::GetCurrentLevel() { return Loader::PlayedLevel(); }

const LevelData* LevelManager::Choose(const LevelDataObj& table, LevelSystem policy, int32_t level) {
    const auto& all = table.allLevels;
    const int32_t n = int32_t(all.size());
    // Has to come first: below, an empty table would give an index of -1 or an empty random range.
    if (n == 0) return nullptr;
    int32_t index = 0;
    switch (policy) {
        // Drawn before the walk even when the walk then finds a covering entry,
        // so the random sequence does not depend on the table's thresholds.
        case LevelSystem::Sequence_RandomHighest:
        case LevelSystem::CompleteRandom:
            index = EngineRandom().Range(0, n);
            break;
        case LevelSystem::Sequence_RepeatHighest:
            index = n - 1;
            break;
    }
    if (policy != LevelSystem::CompleteRandom) {
        for (int32_t i = 0; i < n; ++i) {
            // The threshold is inclusive and the first match wins, so entries belong in ascending
            // order. With 5, 10 and 20, level 5 takes the first entry and level 6 the second;
            // level 21 matches none and keeps the index set above.
            if (all[size_t(i)].MaxLevels >= level) {
                index = i;
                break;
            }
        }
    }
    return &all[size_t(index)];
}

LevelData LevelManager::FindAndAssignLevelData() {
    const int32_t level = GetCurrentLevel();
    const std::string where = "LevelManager on '" + Object().Name() + "': ";
    if (levelDataObj.empty()) {
        EngineLog().Error(where + "no level data table (field 'levelDataObj'); no level data chosen");
        return {};
    }
    std::shared_ptr<const LevelDataObj> table;
    try {
        table = Assets().Json<LevelDataObj>(levelDataObj, LevelDataObj::FromJson);
    } catch (const ContentError& e) {
        EngineLog().Error(where + e.what() + "; no level data chosen");
        return {};
    }
    const LevelData* chosen = Choose(*table, levelSystem, level);
    if (!chosen) {
        EngineLog().Error(where + "the level data table '" + levelDataObj + "' has no entries; no level data chosen");
        return {};
    }
    // Returned as a copy, since `chosen` points into the table and this function holds that only
    // through its local `table`.
    return *chosen;
}

}  // namespace bb::game
