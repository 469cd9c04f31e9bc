#include <gtest/gtest.h>

#include <string>

#include "engine/scene/JsonReader.h"

namespace bb {
namespace {

std::string Nested(int depth, const std::string& inside = "0") {
    return std::string(size_t(depth), '[') + inside + std::string(size_t(depth), ']');
}

// Text is refused before parsing when it nests too deep, and brackets inside
// strings do not count; a number beyond a double is bad content, not a crash.
TEST(JsonReaderParse, RefusesWhatWouldRecurseOrOverflowAndNamesTheFile) {
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {Nested(JsonReader::kMaxDepth), nullptr},
        {Nested(JsonReader::kMaxDepth - 1, "\"" + std::string(500, '[') + "\\\"{\""), nullptr},
        {Nested(JsonReader::kMaxDepth + 1), "f.json: line 1: arrays and objects nest deeper than 64 levels"},
        {"{\"a\":\n" + Nested(100000) + "}", "f.json: line 2: arrays and objects nest deeper than 64 levels"},
        {"[1e999]", "f.json: not valid JSON"},
        {"[\"a\xff\"]", "f.json: not valid JSON"},
        {"{\"a\": [1, 2", "f.json: not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        try {
            (void)JsonReader::Parse(c.text, "f.json");
            EXPECT_EQ(c.error, nullptr) << "accepted";
        } catch (const ContentError& e) {
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace bb
