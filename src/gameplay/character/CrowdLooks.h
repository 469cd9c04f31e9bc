#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

namespace bb::game {

class CharacterBody;

// The crowd's shared wardrobe, a content file ("GameSOs/Crowd Looks"): lists
// of colours, hair styles, builds and hats. A crowd character stores only
// the number of its look (CharacterBody::look); the n-th look wears entry
// n mod length of every list, so lists of different lengths give
// neighbours different looks. An empty entry ("") keeps what the template
// wears. A long lane of characters then costs its scene one small number a
// character instead of a handful of look fields.
struct CrowdLooks {
    static constexpr const char* kAssetPath = "GameSOs/Crowd Looks";

    std::vector<std::optional<glm::vec4>> shirt, pants, skin, hair, shoes;
    std::vector<std::optional<std::string>> hairStyle, build, hat;

    // Reads {"shirt": ["#D94D4D", ...], "hairStyle": ["", "Long", ...], ...}; every
    // list is optional but none is empty, and every hair, hat and build is one
    // the person model has. Throws ContentError naming the source and the entry.
    static CrowdLooks FromJson(const nlohmann::json& doc, const std::string& source);
    // The wardrobe of the content folder, read once; throws ContentError when
    // it is missing or bad (a crowd that asks for a look needs it).
    static const CrowdLooks& Default();

    // Gives body the look-th look (look 0 or more).
    void Dress(int look, CharacterBody& body) const;
};

}  // namespace bb::game
