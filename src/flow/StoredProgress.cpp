/*
 * Looks for negative numbers under four stored keys through one lambda that tests and logs,
 * leaving the write to its caller because the level is mended differently from the counters.
 */
#include "src/flow/StoredProgress.h"

#include <string>

#include "engine/core/runtime/Log.h"
#include "engine/storage/PrefsStore.h"
#include "src/flow/Loader.h"
#include "src/shared/GameConst.h"

namespace bb::game {

void RepairStoredProgress(PrefsStore& prefs) {
    // Peek, not GetInt: checking must not add reads to the trace of a sound store.
    auto negative = [&](const char* key, const char* repair) {
        const auto v = prefs.Peek(key);
        if (!v || *v >= 0) return false;
        EngineLog().Warning(std::string("prefs: stored ") + key + " " + std::to_string(*v) +
                            " is negative, which the game never writes; " + repair);
        return true;
    };
    for (const char* key : {GameConst::PREFS_CURRENT_COINS, GameConst::PREFS_CURRENT_HIGH_XP, Loader::PREFS_ADCOUNTER})
        if (negative(key, "set to 0")) prefs.SetInt(key, 0);
    // With the key gone, Loader::currentSceneIndex falls back to its default of 0, the first entry
    // of sceneNames.
    if (negative(GameConst::PREFS_CURRENT_LEVEL, "deleted, so the first level plays"))
        prefs.DeleteKey(GameConst::PREFS_CURRENT_LEVEL);
}

}  // namespace bb::game
