/*
 * Tells the two written forms of a reference apart and parses them. The reference lookups try
 * ParseId first and take a false result as a sign that the value must be a path into an instance.
 */
#include "engine/scene/BlueprintResolver.h"

#include <charconv>
#include <string_view>

#include "engine/content/JsonReader.h"
#include "engine/core/reflection/TypeRegistry.h"

namespace bb {

using json = nlohmann::json;

bool BlueprintResolver::ParseId(const json& v, int64_t& id) {
    if (!v.is_number_integer()) return false;
    id = v.get<int64_t>();
    return true;
}

std::string BlueprintResolver::IdText(const json& v) {
    return v.is_string() ? v.get<std::string>() : JsonReader::Shown(v);
}

std::string BlueprintResolver::TargetName(const FieldType& type) {
    const ComponentType* t = TypeRegistry::Get().Find(type.record);
    return t && !t->name.empty() ? t->name : "component";
}

bool BlueprintResolver::SplitPath(const std::string& s, int64_t& outer, int64_t& inner) {
    const size_t slash = s.find('/');
    if (slash == std::string::npos || s.find('/', slash + 1) != std::string::npos) return false;
    // The whole part must be consumed, so "10/", "/3" and "10/3x" are refused along with "10/3/2".
    // A failed split can still have written outer.
    auto parse = [](std::string_view part, int64_t& out) {
        auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        return ec == std::errc() && p == part.data() + part.size() && !part.empty();
    };
    return parse(std::string_view(s).substr(0, slash), outer) && parse(std::string_view(s).substr(slash + 1), inner);
}

}  // namespace bb
