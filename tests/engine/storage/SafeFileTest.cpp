#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/files/AsideCopy.h"
#include "engine/files/ProfileLock.h"
#include "engine/files/SafeFile.h"
#include "engine/storage/PrefsStore.h"

namespace bb {
namespace {

namespace fs = std::filesystem;

class SafeFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("bigbump-safe-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string At(const std::string& name) const { return (dir / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Every name in the folder (hidden temporaries included).
    std::set<std::string> Names() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
        return out;
    }
    fs::path dir;
};

// What sits under the target's name decides: a file is replaced whole, a device
// is written in place, and anything else is refused without blocking.
TEST_F(SafeFiles, TheTargetsKindDecidesAndNothingBlocksOrIsFollowed) {
    std::ofstream(At("outside")) << "keep me";
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0644), 0);
    fs::create_symlink(At("outside"), At("link"));
    fs::create_directories(At("folder"));
    std::ofstream(At("old")) << "old contents that are longer";
    struct Case {
        std::string name;
        bool replaceLink, ok;
        std::string why;
    } cases[] = {
        {"new", false, true, ""},
        {"old", false, true, ""},
        {"fifo", false, false, "not a regular file"},
        {"folder", false, false, "not a regular file"},
        {"link", false, false, "symbolic link"},
        {"link", true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + (c.replaceLink ? " (replacing links)" : ""));
        std::string error;
        EXPECT_EQ(SafeFile::WriteWhole(At(c.name), "fresh", error, c.replaceLink), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(Read(At(c.name)), "fresh");
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(At(c.name))));
        } else {
            EXPECT_NE(error.find(c.why), std::string::npos) << error;
        }
    }
    EXPECT_EQ(Read(At("outside")), "keep me");  // the link was replaced, never written through
    for (const std::string& name : Names()) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

TEST_F(SafeFiles, AFullDiskIsAnErrorAndLeavesTheOldFileWhole) {
    SafeFile full;
    ASSERT_TRUE(full.Open("/dev/full"));
    full.Write(std::string(200000, 'x'));
    EXPECT_FALSE(full.Commit());
    EXPECT_NE(full.Error().find("No space left"), std::string::npos) << full.Error();

    // An abandoned write (a failure half way, or no commit) leaves the old file and no temporary.
    std::ofstream(At("save")) << "old";
    {
        SafeFile f;
        ASSERT_TRUE(f.Open(At("save")));
        f.Write("new but never committed");
    }
    EXPECT_EQ(Read(At("save")), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"save"});
}

// Copies kept aside in one second, or with the clock set back, each keep a name.
TEST_F(SafeFiles, CopiesKeptAsideNeverOverwriteOneAnother) {
    std::set<std::string> names;
    for (int i = 0; i < 5; ++i) {
        std::ofstream(At("queue")) << "damaged " << i;
        std::string error;
        const std::string kept = AsideCopy::Keep(At("queue"), error);
        const std::string moved = AsideCopy::Move(At("queue"), error);
        ASSERT_FALSE(kept.empty() || moved.empty()) << error;
        names.insert(kept);
        names.insert(moved);
        EXPECT_EQ(Read(moved), "damaged " + std::to_string(i));
    }
    EXPECT_EQ(names.size(), 10u);
    EXPECT_FALSE(fs::exists(At("queue")));
    // A folder in place of a save file moves aside too.
    fs::create_directories(At("prefs.txt"));
    std::string error;
    EXPECT_FALSE(AsideCopy::Move(At("prefs.txt"), error).empty()) << error;
}

TEST_F(SafeFiles, OneGameAtATimeAndAKilledGamesLockNeverBlocks) {
    ProfileLock first, second;
    std::string why;
    ASSERT_EQ(first.Acquire(dir.string(), why), ProfileLock::Result::Held) << why;
    EXPECT_EQ(second.Acquire(dir.string(), why), ProfileLock::Result::InUse);
    EXPECT_NE(why.find("another bigbump"), std::string::npos) << why;
    first.Release();
    EXPECT_EQ(second.Acquire(dir.string(), why), ProfileLock::Result::Held) << why;
    second.Release();

    // A game killed while it holds the profile: the file stays, the lock does not.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ProfileLock held;
        std::string w;
        const char ok = held.Acquire(dir.string(), w) == ProfileLock::Result::Held ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    EXPECT_EQ(first.Acquire(dir.string(), why), ProfileLock::Result::InUse);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(fs::exists(At(ProfileLock::kFileName)));
    EXPECT_EQ(first.Acquire(dir.string(), why), ProfileLock::Result::Held) << why;
    ::close(ready[0]);
    ::close(ready[1]);

    // A folder that cannot hold the lock file is told apart from one in use.
    std::ofstream(At("file")) << "not a folder";
    EXPECT_EQ(second.Acquire(At("file"), why), ProfileLock::Result::Unlocked);
}

// Names planted in the profile where the store once wrote: a FIFO under the
// temporary's old name, a link under the file's. Saving neither waits nor writes outside.
TEST_F(SafeFiles, ThePrefsStoreNeverWaitsOnAFifoNorWritesThroughALink) {
    const std::string outside = (dir / "outside.txt").string();
    std::ofstream(outside) << "not a save";
    const fs::path profile = dir / "profile";
    fs::create_directories(profile);
    ASSERT_EQ(::mkfifo((profile / "prefs.txt.tmp").c_str(), 0644), 0);
    fs::create_symlink(outside, profile / PrefsStore::kFileName);
    {
        PrefsStore store(profile.string());
        store.SetInt("CurrentCOINS", 30);
        EXPECT_TRUE(store.LastWriteDurable()) << store.LastWriteError();
    }
    EXPECT_EQ(Read(outside), "not a save");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(profile / PrefsStore::kFileName)));
    EXPECT_EQ(PrefsStore(profile.string()).GetInt("CurrentCOINS"), 30);
}

}  // namespace
}  // namespace bb
