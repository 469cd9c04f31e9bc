#pragma once
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace bb::app {

// A command that cannot be applied: what is wrong with it.
class EditError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One edit of a scene document, as the panels make it and as a --commands
// file lists it: {"do": "move", "object": 3, "position": [0, 0, 5]}. The
// commands and their keys are listed in content/FORMAT.md. Applying one
// changes only the keys it names; whether the result is a valid scene is
// checked by building it.
class EditCommand {
public:
    struct Result {
        std::string label;  // for the status bar and the history: "move 'Crate'"
        int entry = -1;     // the entry index the command made or acted on (-1 when none remains)
    };
    // Applies command to doc; throws EditError naming the key that is wrong.
    static Result Apply(nlohmann::ordered_json& doc, const nlohmann::json& command);
    // The index of the entry a command's "object" (an id, or a unique name) or "at" (an index) names.
    static size_t Find(const nlohmann::ordered_json& doc, const nlohmann::json& command, const char* key = "object");
    // The next id free in doc.
    static int64_t FreeId(const nlohmann::ordered_json& doc);
};

}  // namespace bb::app
