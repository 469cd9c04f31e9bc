#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/storage/PrefsStore.h"

namespace bb {
namespace {

namespace fs = std::filesystem;

// A fresh profile folder per test, removed afterwards.
class Prefs : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("bigbump-prefs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string File() const { return (dir / PrefsStore::kFileName).string(); }
    void Write(const std::string& text) {
        fs::create_directories(dir);
        std::ofstream(File(), std::ios::binary) << text;
    }
    fs::path dir;
};

TEST_F(Prefs, ValuesSurviveReopeningAndKeysAreExact) {
    {
        PrefsStore s(dir.string());
        EXPECT_EQ(s.GetInt("CurrentCOINS", 0), 0);
        s.SetInt("CurrentCOINS", 115);
        s.SetInt("currentcoins", -4);
        s.SetInt("odd key=%\n", INT32_MIN);
        s.SetInt("CurrentLevel", 2);
        s.DeleteKey("CurrentLevel");
        s.DeleteKey("never written");
        EXPECT_TRUE(s.LastWriteDurable());
    }
    PrefsStore s(dir.string());
    EXPECT_EQ(s.GetInt("CurrentCOINS", 0), 115);
    EXPECT_EQ(s.GetInt("currentcoins", 0), -4);
    EXPECT_EQ(s.GetInt("odd key=%\n", 0), INT32_MIN);
    EXPECT_FALSE(s.HasKey("CurrentLevel"));
    EXPECT_EQ(s.GetInt("CurrentLevel", 9), 9);
    EXPECT_FALSE(fs::exists(File() + ".tmp"));
}

TEST_F(Prefs, BrokenFilesAreMovedAsideLoggedAndReadAsEmpty) {
    const struct { const char* what; std::string text; } cases[] = {
        {"no header", "CurrentCOINS=5\nend\n"},
        {"cut short", "bigbump-prefs 1\nCurrentCOINS=5\n"},
        {"unterminated", "bigbump-prefs 1\nCurrentCOINS=5\nend"},
        {"not a number", "bigbump-prefs 1\nCurrentCOINS=five\nend\n"},
        {"too large", "bigbump-prefs 1\nCurrentCOINS=4294967296\nend\n"},
        {"no equals", "bigbump-prefs 1\nCurrentCOINS\nend\n"},
        {"binary junk", std::string("\x00\xff\x13garbage", 10)},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir);
        Write(c.text);
        LogCapture log;
        PrefsStore s(dir.string());
        EXPECT_EQ(s.GetInt("CurrentCOINS", 0), 0) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "moved to")) << c.what;
        int aside = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().rfind("prefs.txt.corrupt-", 0) == 0) {
                ++aside;
                std::ifstream in(entry.path(), std::ios::binary);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text) << c.what;
            }
        EXPECT_EQ(aside, 1) << c.what;
        s.SetInt("CurrentCOINS", 1);  // the store works on after the repair
        EXPECT_EQ(PrefsStore(dir.string()).GetInt("CurrentCOINS", 0), 1) << c.what;
    }
}

// A writer killed at random instants always leaves a readable file holding
// one of the values it wrote.
TEST_F(Prefs, KilledWriterNeverLeavesABrokenFile) {
    std::mt19937 rng(1234);
    int32_t lastSeen = -1;
    for (int round = 0; round < 60; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PrefsStore s(dir.string());
            // Finish a step that the last kill cut in half, then go on.
            if (s.GetInt("mirror", 0) != -s.GetInt("counter", 0)) s.SetInt("mirror", -s.GetInt("counter", 0));
            for (int32_t v = s.GetInt("counter", 0) + 1;; ++v) {
                s.SetInt("counter", v);
                s.SetInt("mirror", -v);
            }
        }
        ::usleep(useconds_t(500 + rng() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        LogCapture log;
        PrefsStore s(dir.string());
        EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "round " << round;
        const int32_t counter = s.GetInt("counter", 0);
        const int32_t mirror = s.GetInt("mirror", 0);
        // Either both writes of a step landed or only the first.
        EXPECT_TRUE(mirror == -counter || mirror == -(counter - 1)) << counter << " " << mirror;
        EXPECT_GE(counter, lastSeen);
        lastSeen = counter;
    }
    EXPECT_GT(lastSeen, 0);
}

}  // namespace
}  // namespace bb
