#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/JsonReader.h"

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

// A file is read only when it is a regular file of at most the limit; each
// refusal names the file and says why, and nothing waits on a FIFO.
TEST(JsonReaderParseFile, ReadsRegularFilesOnlyAndSaysWhyItRefusesTheRest) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bb-jsonreader-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "folder.json");
    std::ofstream(dir / "good.json") << "{\"a\": [1, 2.5, \"x\"]}";
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    // Sparse: as large as it says, without taking the disk.
    std::ofstream(dir / "huge.json").close();
    std::filesystem::resize_file(dir / "huge.json", JsonReader::kMaxFileBytes + 1);
    const struct {
        const char* name;
        const char* error;  // the message after "FILE: "
    } cases[] = {
        {"good.json", nullptr},
        {"missing.json", "the file is missing or cannot be read"},
        {"folder.json", "not a regular file"},
        {"pipe.json", "not a regular file"},
        {"huge.json", "67108865 bytes is more than the 64 MB a content file may hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (dir / c.name).string();
        try {
            const nlohmann::json doc = JsonReader::ParseFile(file);
            EXPECT_EQ(c.error, nullptr);
            EXPECT_EQ(doc["a"][1].get<double>(), 2.5);
        } catch (const ContentError& e) {
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_EQ(std::string(e.what()), file + ": " + c.error);
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bb
