/*
 * Checks how the asset cache shares parsed files, forgets failed loads and resolves paths. The
 * loading tests write a file into the fixture's temporary folder and read it through one helper
 * whose parser counts its own runs, which tells a shared result from a new parse.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentError.h"
#include "engine/scene/AssetCache.h"
#include "tests/engine/scene/ContentFixture.h"

namespace bb::test {
namespace {

struct Speed {
    float value = 0;
};

class AssetLoading : public ContentFixture {
protected:
    int parses = 0;
    std::shared_ptr<const Speed> Load() {
        return Assets().Json<Speed>("GameSOs/Speed", [this](const nlohmann::json& doc, const std::string& file) {
            // Counted before the check, so a parse that throws counts too: one failed and one good
            // load make 2.
            ++parses;
            if (!doc.contains("value")) throw ContentError(file + ": field 'value' is missing");
            return Speed{doc["value"].get<float>()};
        });
    }
};

TEST_F(AssetLoading, EachAssetIsReadOnceAndShared) {
    Write("GameSOs/Speed", {{"value", 4.5}});
    auto a = Load();
    auto b = Load();
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->value, 4.5f);
    EXPECT_EQ(parses, 1);
}

TEST_F(AssetLoading, AFailedLoadIsNotKeptSoAFixedFileLoads) {
    Write("GameSOs/Speed", {{"nope", 1}});
    EXPECT_THROW(Load(), ContentError);
    Write("GameSOs/Speed", {{"value", 2}});
    EXPECT_EQ(Load()->value, 2.0f);
    EXPECT_EQ(parses, 2);
}

TEST_F(AssetLoading, PathsFindPlainFilesBeforeJson) {
    WriteText("fonts/Body.ttf", "x");
    // No plain file has this name, so the lookups below must find it with .json added.
    Write("GameSOs/Speed", {{"value", 1}});
    EXPECT_TRUE(AssetCache::Exists("fonts/Body.ttf"));
    EXPECT_TRUE(AssetCache::Exists("GameSOs/Speed"));
    EXPECT_FALSE(AssetCache::Exists("GameSOs/Gone"));
    EXPECT_FALSE(AssetCache::Exists(""));
    EXPECT_EQ(AssetCache::FileOf("GameSOs/Speed"), File("GameSOs/Speed"));
}

}  // namespace
}  // namespace bb::test
