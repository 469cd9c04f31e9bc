#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ContentRoot.h"

namespace bb {
namespace {

namespace fs = std::filesystem;

// A scratch tree of folders, some holding a build list; the environment's
// override is lifted while the test runs, as on a player's machine.
class ContentSearch : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("bb_content_search_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        if (const char* env = std::getenv("BIGBUMP_CONTENT")) saved_ = env;
        ::unsetenv("BIGBUMP_CONTENT");
    }
    void TearDown() override {
        if (saved_) ::setenv("BIGBUMP_CONTENT", saved_->c_str(), 1);
        fs::remove_all(root_);
    }
    // A content folder at rel (with a build list unless told otherwise).
    std::string Content(const std::string& rel, bool withBuildList = true) {
        fs::create_directories(root_ / rel);
        if (withBuildList) std::ofstream(root_ / rel / "build.json") << "{\"scenes\":[]}";
        return fs::weakly_canonical(root_ / rel).string();
    }
    std::string Dir(const std::string& rel) {
        fs::create_directories(root_ / rel);
        return (root_ / rel).string();
    }
    fs::path root_;
    std::optional<std::string> saved_;
};

TEST_F(ContentSearch, EachPlaceInItsOrder) {
    // An installed game: bin/ beside share/bigbump/content.
    const std::string installed = Content("prefix/share/bigbump/content");
    EXPECT_EQ(FindContentRoot(Dir("prefix/bin")), installed);
    // A folder shipped beside the program comes before the installed one.
    const std::string beside = Content("prefix/bin/content");
    EXPECT_EQ(FindContentRoot(Dir("prefix/bin")), beside);
    // A build tree inside a source tree: the nearest content/ above.
    const std::string source = Content("src/content");
    EXPECT_EQ(FindContentRoot(Dir("src/build/app")), source);
    const std::string nearer = Content("src/build/content");
    EXPECT_EQ(FindContentRoot(Dir("src/build/app")), nearer);
}

TEST_F(ContentSearch, AFolderWithoutABuildListDoesNotCount) {
    Content("game/bin/content", false);
    const std::string above = Content("content");
    EXPECT_EQ(FindContentRoot(Dir("game/bin")), above);
    fs::remove_all(root_ / "content");
    const std::string found = FindContentRoot(Dir("game/bin"));
    EXPECT_TRUE(found.empty() || found.rfind(root_.string(), 0) != 0) << found;
}

TEST_F(ContentSearch, TheEnvironmentOverridesTheSearch) {
    const std::string beside = Content("bin/content");
    ::setenv("BIGBUMP_CONTENT", "/elsewhere/content", 1);
    EXPECT_EQ(FindContentRoot(Dir("bin")), "/elsewhere/content");
    ::unsetenv("BIGBUMP_CONTENT");
    EXPECT_EQ(FindContentRoot(Dir("bin")), beside);
}

TEST(ContentRootOfThisProgram, IsFoundAndHoldsTheFont) {
    EXPECT_TRUE(ContentRootFound());
    EXPECT_TRUE(fs::is_regular_file(ContentRoot() + "/fonts/DejaVuSans.ttf"));
    EXPECT_FALSE(ExecutableFolder().empty());
}

}  // namespace
}  // namespace bb
