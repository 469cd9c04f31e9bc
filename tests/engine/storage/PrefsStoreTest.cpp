#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/LogCapture.h"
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

// The files kept aside in the profile folder, with their contents.
std::vector<std::string> Aside(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("prefs.txt.corrupt-", 0) == 0) {
            std::ifstream in(entry.path(), std::ios::binary);
            out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    return out;
}

// A bad line costs only itself: the good keys are read, the file as it was
// is kept aside with a warning, and a clean file replaces it at once.
TEST_F(Prefs, BadLinesLoseOnlyThemselves) {
    const struct {
        const char* what;
        std::string text;
        int32_t coins, high;
    } cases[] = {
        {"no header", "CurrentCOINS=5\nCurrentHIGHXP=7\nend\n", 5, 7},
        {"no end line", "bigbump-prefs 1\nCurrentCOINS=5\nCurrentHIGHXP=7\n", 5, 7},
        {"cut inside the last value", "bigbump-prefs 1\nCurrentHIGHXP=7\nCurrentCOINS=12", 0, 7},
        {"not a number", "bigbump-prefs 1\nCurrentCOINS=five\nCurrentHIGHXP=7\nend\n", 0, 7},
        {"a sign the store never writes", "bigbump-prefs 1\nCurrentCOINS=+5\nCurrentHIGHXP=7\nend\n", 0, 7},
        {"too large", "bigbump-prefs 1\nCurrentCOINS=4294967296\nCurrentHIGHXP=7\nend\n", 0, 7},
        {"no equals", "bigbump-prefs 1\nCurrentCOINS\nCurrentHIGHXP=7\nend\n", 0, 7},
        {"bad escape", "bigbump-prefs 1\nCurrent%GGCOINS=3\nCurrentHIGHXP=7\nCurrentCOINS=9\nend\n", 9, 7},
        {"binary junk", std::string("\x00\xff\x13garbage", 10), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        Write(c.text);
        LogCapture log;
        {
            PrefsStore s(dir.string());
            EXPECT_EQ(s.GetInt("CurrentCOINS", 0), c.coins);
            EXPECT_EQ(s.GetInt("CurrentHIGHXP", 0), c.high);
        }
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept as")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_EQ(Aside(dir), std::vector<std::string>{c.text});
        // The clean file reads without a word and holds the same keys.
        LogCapture again;
        PrefsStore s(dir.string());
        EXPECT_EQ(again.Count(LogLevel::Warning), 0);
        EXPECT_EQ(s.GetInt("CurrentCOINS", 0), c.coins);
        EXPECT_EQ(s.GetInt("CurrentHIGHXP", 0), c.high);
        EXPECT_EQ(Aside(dir).size(), 1u);
    }
}

TEST_F(Prefs, WindowsLineEndsReadAsTheyWereMeant) {
    Write("bigbump-prefs 1\r\nCurrentCOINS=115\r\nCurrentHIGHXP=20\r\nend\r\n");
    LogCapture log;
    PrefsStore s(dir.string());
    EXPECT_EQ(s.GetInt("CurrentCOINS", 0), 115);
    EXPECT_EQ(s.GetInt("CurrentHIGHXP", 0), 20);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// What is not a small regular file is never opened for reading: it goes aside and the store starts empty.
TEST_F(Prefs, OversizedFilesAndFifosAreMovedAsideUnread) {
    Write("bigbump-prefs 1\nCurrentCOINS=5\n" + std::string(PrefsStore::kMaxFileBytes, '#') + "\nend\n");
    {
        LogCapture log;
        PrefsStore s(dir.string());
        EXPECT_EQ(s.GetInt("CurrentCOINS", 0), 0);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "moved to"));
        EXPECT_FALSE(fs::exists(File()));
    }
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    LogCapture log;
    PrefsStore s(dir.string());  // would block here if the FIFO were opened
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a regular file"));
    s.SetInt("CurrentCOINS", 3);
    EXPECT_TRUE(fs::is_regular_file(File()));
    EXPECT_EQ(PrefsStore(dir.string()).GetInt("CurrentCOINS", 0), 3);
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
