/*
 * Turns a parsed JSON document into the level table and is strict about names: an unknown field
 * fails, so a misspelt key is reported instead of silently leaving a default. Errors leave as
 * exceptions, so a caller never receives a half-read table.
 */
#include "src/phase/LevelDataObj.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"

namespace bb::game {

namespace {
[[noreturn]] void Fail(const std::string& source, const std::string& field, const std::string& what) {
    throw ContentError(source + ": field '" + field + "': " + what);
}
}  // namespace

LevelDataObj LevelDataObj::FromJson(const nlohmann::json& doc, const std::string& source) {
    if (!doc.is_object()) throw ContentError(source + ": expected an object with the field 'allLevels'");
    LevelDataObj table;
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "allLevels") Fail(source, it.key(), "unknown field");
    const auto levels = doc.find("allLevels");
    // An absent list is accepted, so {} gives an empty table, while a null list fails the next
    // check.
    if (levels == doc.end()) return table;
    if (!levels->is_array()) Fail(source, "allLevels", "expected a list of entries");
    for (size_t i = 0; i < levels->size(); ++i) {
        const nlohmann::json& e = (*levels)[i];
        // The zero-based index goes into the messages: a bad second entry is reported as
        // allLevels[1].
        const std::string at = "allLevels[" + std::to_string(i) + "]";
        if (!e.is_object()) Fail(source, at, "expected an object with MaxLevels and DummyData");
        LevelData d;
        // Both fields are optional; a missing one keeps its default, 0 or an empty string.
        for (auto f = e.begin(); f != e.end(); ++f) {
            if (f.key() == "MaxLevels") {
                // A value such as 4.0 is refused too, since the JSON library holds it as a
                // floating-point number.
                if (!f->is_number_integer() || f->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                    f->get<int64_t>() > std::numeric_limits<int32_t>::max())
                    Fail(source, at + ".MaxLevels", "expected a 32-bit integer");
                d.MaxLevels = f->get<int32_t>();
            } else if (f.key() == "DummyData") {
                if (!f->is_string()) Fail(source, at + ".DummyData", "expected a string");
                d.DummyData = f->get<std::string>();
            } else {
                Fail(source, at + "." + f.key(), "unknown field");
            }
        }
        table.allLevels.push_back(std::move(d));
    }
    return table;
}

}  // namespace bb::game
