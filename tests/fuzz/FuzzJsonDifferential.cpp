// The quick parser against the general one: whatever text the quick parser
// takes, the general parser must take too and build the very same tree (the
// same values, the same number kinds, the same last-of-repeated keys). Text
// the quick parser refuses is the general parser's to judge, so a refusal is
// never a difference.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/JsonParser.h"
#include "engine/content/JsonReader.h"

namespace {

// The same tree: equal values of equal kinds all the way down.
bool Same(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            const auto other = b.find(it.key());
            if (other == b.end() || !Same(*it, *other)) return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        return x == y && std::signbit(x) == std::signbit(y);
    }
    return a == b;
}

[[noreturn]] void Differ(std::string_view text, const char* what) {
    std::fprintf(stderr, "quick and general parsers differ (%s) on %zu bytes\n", what, text.size());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json quick;
    if (!bb::JsonParser::Parse(text, bb::JsonReader::kMaxDepth, quick)) return 0;
    nlohmann::json general;
    try {
        general = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception&) {
        Differ(text, "only the quick parser took it");
    }
    if (!Same(quick, general)) Differ(text, "different trees");
    return 0;
}
