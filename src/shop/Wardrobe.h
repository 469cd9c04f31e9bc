#pragma once
#include <cstdint>

namespace bb::game {

struct OutfitCatalog;
struct Outfit;

// What the player owns and wears, kept with the progress in the preference
// store: "ShopOwned" holds the owned outfits' ids as bits (bit n for id n;
// the hero's own outfit, id 0, is always owned), "ShopWorn" the id worn.
// Every write replaces the store's file whole, so a crash leaves the old or
// the new value. A purchase writes the outfit first and the coins second: a
// crash between the two can only leave the player the outfit without the
// charge, never the charge without the outfit.
class Wardrobe {
public:
    static constexpr const char* PREFS_SHOP_OWNED = "ShopOwned";
    static constexpr const char* PREFS_SHOP_WORN = "ShopWorn";

    enum class Buy { Bought, AlreadyOwned, TooDear, Unknown };

    explicit Wardrobe(const OutfitCatalog& catalog);

    // Repairs what the game could never have stored: owned ids the catalogue
    // lacks are dropped and id 0 is added; a worn outfit that is unknown or not
    // owned becomes id 0. Each repair is logged as a warning and written back.
    void Repair();

    bool Owns(int id) const;
    int Worn() const;
    const Outfit& WornOutfit() const;
    // Buys an outfit with the stored coins: Bought (the coins are charged, the
    // outfit owned), AlreadyOwned, TooDear (nothing changes) or Unknown.
    Buy Purchase(int id);
    // Wears an owned outfit; false (nothing changes) for one not owned.
    bool Wear(int id);

private:
    uint32_t OwnedBits() const;

    const OutfitCatalog& catalog_;
};

}  // namespace bb::game
