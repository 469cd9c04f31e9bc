// The one reader of authored JSON, from text to values: any bytes either parse
// or fail with a ContentError, and every value reader either reads a value or
// fails with a FieldError. Nothing else may come out (no crash, no other
// exception, no sanitizer report).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/JsonReader.h"

namespace {

using bb::JsonReader;
using nlohmann::json;

template <class F>
void Try(F&& read) {
    try {
        read();
    } catch (const bb::FieldError&) {}
}

// Every reader on one value, as a field of any kind would read it.
void ReadAs(const json& v) {
    Try([&] { JsonReader::Bool(v, "f"); });
    Try([&] { JsonReader::Float(v, "f"); });
    Try([&] { JsonReader::Float(v, "f", 0, 1); });
    Try([&] { JsonReader::Integer(v, "f"); });
    Try([&] { JsonReader::Integer(v, "f", 0, 100); });
    Try([&] { JsonReader::String(v, "f"); });
    Try([&] { JsonReader::Vec<3>(v, "f"); });
    Try([&] { JsonReader::Color(v, "f"); });
    Try([&] { JsonReader::Rotation(v, "f"); });
    Try([&] { JsonReader::Mask(v, "f"); });
    Try([&] { JsonReader::OnlyKeys(v.is_object() ? v : json::object(), {"a", "b"}); });
    (void)JsonReader::Shown(v);
}

void Walk(const json& v, int depth, size_t& budget) {
    if (budget == 0) return;
    --budget;
    ReadAs(v);
    if (depth > 8 || !v.is_structured()) return;
    for (const json& child : v) Walk(child, depth + 1, budget);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    json doc;
    try {
        doc = JsonReader::Parse(text, "fuzz.json");
    } catch (const bb::ContentError&) {
        return 0;
    }
    size_t budget = 2000;
    Walk(doc, 0, budget);
    return 0;
}
