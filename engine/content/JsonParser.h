#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

namespace bb {

// A strict, quick parser of plain JSON text into the tree the general parser
// builds: the same values, the same number kinds (unsigned, signed, float),
// the last of repeated keys. It keeps no positions for messages, so anything
// it does not take (bad text, a byte order mark, a number it cannot convert
// exactly, nesting beyond maxDepth) makes it answer false and leave the
// telling to the general parser. Scenes and templates are read through it.
class JsonParser {
public:
    static bool Parse(std::string_view text, int maxDepth, nlohmann::json& out);
};

}  // namespace bb
