#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "src/shop/Outfit.h"

namespace bb::game {

// The shop's outfits, a content file ("GameSOs/Outfits"), in the order the
// shop lists them: ids 0 to 30, each once, the first one id 0 at price 0.
struct OutfitCatalog {
    static constexpr const char* kAssetPath = "GameSOs/Outfits";
    static constexpr int kMaxId = 30;  // the stored set of owned outfits is one 32-bit value

    std::vector<Outfit> outfits;

    // The outfit of an id, or null.
    const Outfit* Find(int id) const;

    // Reads {"outfits": [{"id": 0, "name": "CLASSIC", "price": 0, "shirt": "#2673F2", ...}, ...]};
    // throws ContentError naming the source, the outfit and the field.
    static OutfitCatalog FromJson(const nlohmann::json& doc, const std::string& source);
    // The catalogue of the content folder, read once; null (the reason logged
    // once) when the file is missing or bad.
    static const OutfitCatalog* Default();
};

}  // namespace bb::game
