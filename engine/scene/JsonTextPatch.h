#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/scene/JsonSpans.h"

namespace bb {

// Rewrites a JSON text that holds `before` so that it holds `after`, touching
// only the bytes of the values that differ: every other byte (indentation,
// how a number is spelled, line ends, a byte order mark, key order) stays. A
// changed value is written over its own span, a removed member or item is cut
// out with its comma, and a new one is added after its last sibling in the
// layout its siblings use (one a line, or all on one line). Lists are lined up
// item by item, so removing or adding an item leaves the others' text alone.
class JsonTextPatch {
public:
    static std::string Apply(std::string_view text, const JsonSpan& spans, const nlohmann::ordered_json& before,
                             const nlohmann::ordered_json& after);
};

}  // namespace bb
