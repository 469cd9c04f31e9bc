#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/content/ContentRoot.h"
#include "engine/content/JsonParser.h"
#include "engine/content/JsonReader.h"

namespace bb {
namespace {

using json = nlohmann::json;

// Equal as trees and in every number's kind: 1, 1u and 1.0 compare equal in nlohmann, not here.
::testing::AssertionResult SameTree(const json& a, const json& b, const std::string& at = "$") {
    if (a.type() != b.type()) return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": member counts differ";
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key()) return ::testing::AssertionFailure() << at << ": key " << ia.key();
            if (auto r = SameTree(*ia, *ib, at + "." + ia.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": lengths differ";
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = SameTree(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        if (std::memcmp(&x, &y, sizeof x) != 0) return ::testing::AssertionFailure() << at << ": " << x << " vs " << y;
        return ::testing::AssertionSuccess();
    }
    if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
    return ::testing::AssertionSuccess();
}

// What the reader makes of text: the tree, or the whole message.
struct Outcome {
    json tree;
    std::string error;
};
Outcome Read(const std::string& text) {
    try {
        return {JsonReader::Parse(text, "f.json"), ""};
    } catch (const ContentError& e) {
        return {json(), e.what()};
    }
}
// The general parser alone, worded as the reader words it.
Outcome Reference(const std::string& text) {
    try {
        return {json::parse(text), ""};
    } catch (const json::exception& e) {
        return {json(), std::string("f.json: not valid JSON: ") + e.what()};
    }
}

// Every shipped file is taken by the quick parser (or the load would quietly
// go the long way) and comes out exactly as the general parser makes it.
TEST(JsonParser, EveryShippedFileTakesTheQuickPathAndGivesTheSameTree) {
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(ContentRoot())) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        json quick;
        ASSERT_TRUE(JsonParser::Parse(text.str(), JsonReader::kMaxDepth, quick)) << e.path();
        EXPECT_TRUE(SameTree(quick, json::parse(text.str()))) << e.path();
        ++files;
    }
    EXPECT_GT(files, 30);
}

// Tricky text, valid and not: the reader gives what the general parser gives,
// tree or message, and the quick parser takes exactly the valid, plain text.
TEST(JsonParser, TrickyTextReadsAsTheGeneralParserReadsIt) {
    const struct {
        std::string text;
        bool quick;  // taken by the quick parser
    } cases[] = {
        // numbers and their kinds
        {"[0, -0, 7, -7, -0.0, 0.5, 1e5, 1E+2, 2.5e-3, 1.7976931348623157e308, 5e-324, 0.1, 3.0]", true},
        {"[18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809]", true},
        {"[123456789012345678901234567890, 1e-400]", false},  // the underflow goes the long way
        {"1e400", false},
        {"[01]", false},
        {"[1.]", false},
        {"[.5]", false},
        {"[+1]", false},
        {"[-]", false},
        {"[1e]", false},
        {"[NaN]", false},
        // strings
        {R"(["a\"b\\c\/d\b\f\n\r\t", "\u00e9\u20ac", "\ud83d\ude00", "\u0000x"])", true},
        {"[\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \x7f\"]", true},
        {R"(["\ud800"])", false},
        {R"(["\udc00"])", false},
        {R"(["\ud800\u0041"])", false},
        {R"(["\x41"])", false},
        {R"(["\u12G4"])", false},
        {"[\"a\x01\"]", false},
        {"[\"\xc0\x80\"]", false},      // overlong
        {"[\"\xed\xa0\x80\"]", false},  // a surrogate in UTF-8
        {"[\"\xf4\x90\x80\x80\"]", false},
        {"[\"\xe2\x82\"]", false},
        {"[\"open", false},
        // structure
        {"{\"b\": 1, \"a\": [true, false, null], \"a\": {\"x\": {}}, \"c\": []}", true},
        {" \t\r\n{ } \n", true},
        {"[1,]", false},
        {"{\"a\":1,}", false},
        {"{\"a\" 1}", false},
        {"{a: 1}", false},
        {"[tru]", false},
        {"[1] x", false},
        {"", false},
        {"   ", false},
        {"[1] // note", false},
        {"\xef\xbb\xbf{\"bom\": 1}", false},
        {std::string(JsonReader::kMaxDepth, '[') + std::string(JsonReader::kMaxDepth, ']'), true},
        {std::string(JsonReader::kMaxDepth + 1, '[') + std::string(JsonReader::kMaxDepth + 1, ']'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        json quick;
        EXPECT_EQ(JsonParser::Parse(c.text, JsonReader::kMaxDepth, quick), c.quick);
        const Outcome got = Read(c.text);
        if (c.text.size() > size_t(JsonReader::kMaxDepth) * 2) {
            EXPECT_EQ(got.error.empty(), c.quick) << got.error;  // the depth check words its own message
            continue;
        }
        const Outcome want = Reference(c.text);
        EXPECT_EQ(got.error, want.error);
        if (want.error.empty()) {
            EXPECT_TRUE(SameTree(got.tree, want.tree));
        }
    }
}

}  // namespace
}  // namespace bb
