#include <gtest/gtest.h>

#include <string>

#include "engine/sdk/AnonymousUserStore.h"

namespace bb::sdk {
namespace {

// A seeded id shows in traces, so it must be the same letters with every standard library and
// compiler (the desktop's and the web build's): these are pinned, not worked out again here.
TEST(AnonymousUserStore, ASeededIdIsTheSameLettersOnEveryPlatform) {
    const struct {
        uint64_t seed;
        const char* id;
    } cases[] = {
        {1, "icpFZQMCyvOQ2WOUw74EUovHP4no"},
        {42, "FUV47glssjMgEPcWzAt7azLmRiSe"},
    };
    for (const auto& c : cases) {
        std::string note;
        AnonymousUserStore store("", c.seed);
        EXPECT_EQ(store.LoadOrCreate(note), c.id) << "seed " << c.seed;
        EXPECT_EQ(note, "");
    }
    std::string note;
    EXPECT_NE(AnonymousUserStore("", std::nullopt).LoadOrCreate(note),
              AnonymousUserStore("", std::nullopt).LoadOrCreate(note));
}

}  // namespace
}  // namespace bb::sdk
