/*
 * Checks that a JSON text can be edited in place: a case gives the text, the document it should
 * become and the exact text expected. The loop parses the original, scans it for spans and hands
 * both, with the wanted document, to JsonTextPatch::Apply. The result is judged twice, first byte
 * for byte and then by parsing it again and comparing values.
 */
#include <gtest/gtest.h>

#include "engine/scene/JsonSpans.h"
#include "engine/scene/JsonTextPatch.h"

namespace bb::test {
namespace {

using ojson = nlohmann::ordered_json;

struct Case {
    const char* what;
    std::string text;   // as an author wrote it
    std::string after;  // the document to write into it
    std::string want;   // the text expected, byte for byte
};

// Each case changes a value, adds or cuts one, and every byte the change does
// not reach must stay: spacing, number spelling, line ends, a byte order mark.
TEST(JsonTextPatch, ChangesOnlyTheBytesOfWhatChanged) {
    // Numbers count as changed by value, not by spelling: in the first case 1.10 stays because it
    // equals 1.1 and 1e0 stays because it equals 1, while 2 becomes 3.
    const std::vector<Case> cases = {
        {"a number in a list", R"({"a": 1.10, "b": [1e0, 2]})", R"({"a": 1.1, "b": [1, 3]})",
         R"({"a": 1.10, "b": [1e0, 3]})"},
        {"a member added, one a line", "{\n  \"a\": 1\n}", R"({"a": 1, "b": [0, 2]})",
         "{\n  \"a\": 1,\n  \"b\": [0, 2]\n}"},
        {"the first member cut", R"({"a": 1,  "b": 2})", R"({"b": 2})", R"({"b": 2})"},
        {"the last member cut", "{\"a\": 1,\n \"b\": 2}", R"({"a": 1})", R"({"a": 1})"},
        {"every member cut, one added", R"({"a": 1, "b": 2})", R"({"c": 3})", R"({"c": 3})"},
        {"an item cut from the middle", R"([10, 20,  30])", R"([10, 30])", R"([10,  30])"},
        {"an item added after objects set out on lines, CRLF", "[\r\n\t{\r\n\t\t\"x\": 1\r\n\t}\r\n]",
         R"([{"x": 1}, {"x": 2, "y": [1, 2]}])",
         "[\r\n\t{\r\n\t\t\"x\": 1\r\n\t},\r\n\t{\r\n\t\t\"x\": 2,\r\n\t\t\"y\": [1, 2]\r\n\t}\r\n]"},
        {"an item into an empty list", R"({"objects": []})", R"({"objects": [{"id": 1}]})",
         R"({"objects": [{"id": 1}]})"},
        {"a byte order mark kept", "\xEF\xBB\xBF{ \"a\" : 1 }", R"({"a": 2})", "\xEF\xBB\xBF{ \"a\" : 2 }"},
        {"an id goes first", R"({"name": "x", "tag": "t"})", R"({"name": "x", "tag": "t", "id": 4})",
         R"({"id": 4, "name": "x", "tag": "t"})"},
        {"an object between two kept ones cut, another appended", R"([{"n": 1}, {"n": 2}, {"n": 3}])",
         R"([{"n": 1}, {"n": 3}, {"n": 4}])", R"([{"n": 1}, {"n": 3}, {"n": 4}])"},
        {"an item put first", R"([ "b" ])", R"(["a", "b"])", R"([ "a", "b" ])"},
        {"an escaped key found", R"({"a\"b": 1, "c": 2})", R"({"a\"b": 5, "c": 2})", R"({"a\"b": 5, "c": 2})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The parser gets the text without its three mark bytes, but Scan and Apply get the whole
        // text, so spans and text count from the same first byte.
        const std::string body = c.text.rfind("\xEF\xBB\xBF", 0) == 0 ? c.text.substr(3) : c.text;
        const ojson before = ojson::parse(body), after = ojson::parse(c.after);
        const std::string out = JsonTextPatch::Apply(c.text, JsonSpan::Scan(c.text), before, after);
        EXPECT_EQ(out, c.want);
        const std::string outBody = out.rfind("\xEF\xBB\xBF", 0) == 0 ? out.substr(3) : out;
        // ordered_json compares members in order, and the case that puts id first is given a
        // document with id last. Plain json sorts its keys, so the order drops out here.
        EXPECT_EQ(nlohmann::json(ojson::parse(outBody)), nlohmann::json(after));
    }
}

}  // namespace
}  // namespace bb::test
