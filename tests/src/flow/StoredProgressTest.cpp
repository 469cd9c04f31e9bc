#include <gtest/gtest.h>

#include "engine/core/runtime/LogCapture.h"
#include "engine/storage/PrefsStore.h"
#include "src/flow/Loader.h"
#include "src/flow/StoredProgress.h"
#include "src/shared/GameConst.h"

namespace bb::game {
namespace {

// Values the game never writes are repaired once, with a warning each; the
// values it does write, and other keys, stay as they are.
TEST(StoredProgress, NegativeValuesTheGameNeverWritesAreRepaired) {
    PrefsStore prefs;
    prefs.SetInt(GameConst::PREFS_CURRENT_COINS, -5);
    prefs.SetInt(GameConst::PREFS_CURRENT_HIGH_XP, -1);
    prefs.SetInt(Loader::PREFS_ADCOUNTER, INT32_MIN);
    prefs.SetInt(GameConst::PREFS_CURRENT_LEVEL, -3);
    prefs.SetInt("PREFS_SOUNDOFF", -2);  // not progress: left alone
    LogCapture log;
    RepairStoredProgress(prefs);
    EXPECT_EQ(prefs.Peek(GameConst::PREFS_CURRENT_COINS), 0);
    EXPECT_EQ(prefs.Peek(GameConst::PREFS_CURRENT_HIGH_XP), 0);
    EXPECT_EQ(prefs.Peek(Loader::PREFS_ADCOUNTER), 0);
    EXPECT_FALSE(prefs.HasKey(GameConst::PREFS_CURRENT_LEVEL));  // the first level plays, as for one past the end
    EXPECT_EQ(prefs.Peek("PREFS_SOUNDOFF"), -2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "CurrentCOINS -5"));

    // Values the game writes, including a counter above 3 (the loader resets it itself), pass untouched.
    PrefsStore sound;
    sound.SetInt(GameConst::PREFS_CURRENT_COINS, 115);
    sound.SetInt(Loader::PREFS_ADCOUNTER, 5);
    sound.SetInt(GameConst::PREFS_CURRENT_LEVEL, 0);
    LogCapture quiet;
    RepairStoredProgress(sound);
    EXPECT_EQ(sound.Peek(GameConst::PREFS_CURRENT_COINS), 115);
    EXPECT_EQ(sound.Peek(Loader::PREFS_ADCOUNTER), 5);
    EXPECT_EQ(sound.Peek(GameConst::PREFS_CURRENT_LEVEL), 0);
    EXPECT_EQ(quiet.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace bb::game
