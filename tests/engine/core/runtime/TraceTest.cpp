#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/runtime/Trace.h"

namespace bb {
namespace {

// Every line is JSON whatever bytes a message carries: well-formed UTF-8
// passes through, and each byte that is not part of it is escaped as the code
// point of the same number.
TEST(TraceLines, AreValidJsonWhateverBytesAMessageHolds) {
    const struct {
        std::string in, quoted;
    } cases[] = {
        {"plain \"quoted\" \\ tab\t", R"("plain \"quoted\" \\ tab\t")"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE\""},
        {"key \xFF end", R"("key \u00ff end")"},
        {"cut \xE2\x82", R"("cut \u00e2\u0082")"},
        {"overlong \xC0\xAF", R"("overlong \u00c0\u00af")"},
        {"surrogate \xED\xA0\x80", R"("surrogate \u00ed\u00a0\u0080")"},
        {std::string("nul \0 bell \x07", 12), R"("nul \u0000 bell \u0007")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonQuote(c.in), c.quoted);
        const std::string line = Trace::Format(3, 0.05, "log", {{"msg", c.in}});
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    }
}

}  // namespace
}  // namespace bb
