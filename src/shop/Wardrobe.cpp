/*
 * Answers what the player owns and wears straight from the preference store on every call, so
 * nothing is cached here that could go stale. Reads fall back to outfit 0 when a stored value is
 * unusable, while Repair writes the corrected values back. Purchase only adds ownership and takes
 * coins; a separate Wear puts the outfit on.
 */
#include "src/shop/Wardrobe.h"

#include <string>

#include "engine/core/runtime/Log.h"
#include "engine/storage/PrefsStore.h"
#include "src/shared/GameConst.h"
#include "src/shop/OutfitCatalog.h"

namespace bb::game {

Wardrobe::Wardrobe(const OutfitCatalog& catalog) : catalog_(catalog) {}

uint32_t Wardrobe::OwnedBits() const { return uint32_t(Prefs().GetInt(PREFS_SHOP_OWNED, 1)) | 1u; }

void Wardrobe::Repair() {
    // Peek, not GetInt: checking a sound store adds no reads to the trace.
    if (const auto owned = Prefs().Peek(PREFS_SHOP_OWNED)) {
        // With ids 0, 1 and 3 on sale the mask is 1011 in binary; a stored 10110 keeps only 00010,
        // and adding bit 0 stores 3.
        uint32_t known = 0;
        for (const Outfit& o : catalog_.outfits) known |= 1u << o.id;
        const uint32_t repaired = (uint32_t(*owned) & known) | 1u;
        if (repaired != uint32_t(*owned)) {
            EngineLog().Warning(
                std::string("prefs: stored ") + PREFS_SHOP_OWNED + " " + std::to_string(*owned) +
                " names outfits the shop does not sell; kept only those it sells: " + std::to_string(repaired));
            Prefs().SetInt(PREFS_SHOP_OWNED, int32_t(repaired));
        }
    }
    if (const auto worn = Prefs().Peek(PREFS_SHOP_WORN); worn && (!catalog_.Find(*worn) || !Owns(*worn))) {
        EngineLog().Warning(std::string("prefs: stored ") + PREFS_SHOP_WORN + " " + std::to_string(*worn) +
                            " is not an outfit the player owns; the hero's own is worn");
        Prefs().SetInt(PREFS_SHOP_WORN, 0);
    }
}

// The range test must come before the shift, because shifting by a negative count is undefined.
bool Wardrobe::Owns(int id) const { return id >= 0 && id <= OutfitCatalog::kMaxId && (OwnedBits() >> id & 1u); }

int Wardrobe::Worn() const {
    const int id = Prefs().GetInt(PREFS_SHOP_WORN, 0);
    return catalog_.Find(id) && Owns(id) ? id : 0;
}

const Outfit& Wardrobe::WornOutfit() const {
    const Outfit* o = catalog_.Find(Worn());
    // The fallback needs a catalogue with at least one outfit.
    return o ? *o : catalog_.outfits.front();
}

Wardrobe::Buy Wardrobe::Purchase(int id) {
    const Outfit* o = catalog_.Find(id);
    if (!o) return Buy::Unknown;
    if (Owns(id)) return Buy::AlreadyOwned;
    const int32_t coins = Prefs().GetInt(GameConst::PREFS_CURRENT_COINS, 0);
    // Having exactly the price is enough: 100 coins buy an outfit at 100 and leave 0.
    if (coins < o->price) return Buy::TooDear;
    Prefs().SetInt(PREFS_SHOP_OWNED, int32_t(OwnedBits() | 1u << id));
    Prefs().SetInt(GameConst::PREFS_CURRENT_COINS, coins - o->price);
    return Buy::Bought;
}

bool Wardrobe::Wear(int id) {
    if (!catalog_.Find(id) || !Owns(id)) return false;
    Prefs().SetInt(PREFS_SHOP_WORN, id);
    return true;
}

}  // namespace bb::game
