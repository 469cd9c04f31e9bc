#pragma once
#include <string>

#include "engine/core/objects/Component.h"
#include "src/phase/LevelData.h"
#include "src/phase/LevelDataObj.h"
#include "src/phase/LevelSystem.h"

namespace bb::game {

// Picks the level data entry of the stored level when the play scenes start,
// by the authored policy. Only it keeps the chosen entry.
class LevelManager : public Component {
public:
    LevelSystem levelSystem = LevelSystem::Sequence_RepeatHighest;
    // Asset path of the table ("GameSOs/Level Data").
    std::string levelDataObj;
    // The entry chosen when the component started.
    LevelData levelData;

    void OnStart() override;

    // The level being played, 0-based: the stored level ("CurrentLevel",
    // default 0), or the place of a level pinned by --scene (Loader::PlayedLevel).
    static int32_t GetCurrentLevel();
    // A copy of the entry the policy chooses for the stored level. Without a
    // table, or with an empty one, logs an error and returns an empty entry.
    LevelData FindAndAssignLevelData();
    // The same choice on a given table and level; null when the table is empty.
    static const LevelData* Choose(const LevelDataObj& table, LevelSystem policy, int32_t level);
};

}  // namespace bb::game
