// The coin shop's outfits and the player's wardrobe: the catalogue is checked
// whole, a purchase charges the stored coins once, only owned outfits are
// worn, and stored values the game never writes are repaired.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/LogCapture.h"
#include "engine/storage/PrefsStore.h"
#include "src/shared/GameConst.h"
#include "src/shop/OutfitCatalog.h"
#include "src/shop/Wardrobe.h"

namespace bb::game {
namespace {

// The ids have gaps: 4 is free to stand for an unknown outfit, and an id differs from a position
// in the list, as RED comes second but has id 3.
OutfitCatalog Catalog() {
    return OutfitCatalog::FromJson(nlohmann::json::parse(R"({"outfits": [
        {"id": 0, "name": "RUNNER", "price": 0},
        {"id": 3, "name": "RED", "price": 50, "shirt": "#FF0000"},
        {"id": 5, "name": "KING", "price": 500, "hat": "Crown"}]})"),
                                   "o.json");
}

class WardrobeTest : public ::testing::Test {
protected:
    // A new context starts with no stored values, so coins or outfits from one test do not reach
    // the next.
    void SetUp() override { ResetContext(); }
    OutfitCatalog catalog = Catalog();
};

TEST_F(WardrobeTest, APurchaseChargesTheCoinsOnceAndOnlyWhatIsOwnedIsWorn) {
    Prefs().SetInt(GameConst::PREFS_CURRENT_COINS, 120);
    Wardrobe w(catalog);
    EXPECT_TRUE(w.Owns(0)) << "the hero's own outfit is always owned";
    EXPECT_FALSE(w.Wear(3)) << "not bought yet";
    // 120 coins do not reach KING's 500.
    EXPECT_EQ(w.Purchase(5), Wardrobe::Buy::TooDear);
    EXPECT_EQ(w.Purchase(4), Wardrobe::Buy::Unknown);
    EXPECT_EQ(Prefs().GetInt(GameConst::PREFS_CURRENT_COINS), 120) << "a refused purchase costs nothing";
    // RED costs 50, which leaves the 70 checked below; the second attempt must not take another
    // 50.
    EXPECT_EQ(w.Purchase(3), Wardrobe::Buy::Bought);
    EXPECT_EQ(w.Purchase(3), Wardrobe::Buy::AlreadyOwned);
    EXPECT_EQ(Prefs().GetInt(GameConst::PREFS_CURRENT_COINS), 70);
    // Buying does not put the outfit on; the hero keeps outfit 0 until Wear is called.
    EXPECT_EQ(w.Worn(), 0);
    EXPECT_TRUE(w.Wear(3));
    EXPECT_EQ(w.WornOutfit().name, "RED");
    // Ownership is stored as one bit per outfit id: 1 for the hero's own and 8 for id 3, together
    // 9. What is worn is stored as a plain id.
    EXPECT_EQ(Prefs().GetInt(Wardrobe::PREFS_SHOP_OWNED), 1 | 1 << 3);
    EXPECT_EQ(Prefs().GetInt(Wardrobe::PREFS_SHOP_WORN), 3);
}

TEST_F(WardrobeTest, StoredValuesTheGameNeverWritesAreRepaired) {
    const struct {
        int owned, worn;  // stored
        int ownedAfter, wornAfter;
    } cases[] = {
        {1 | 1 << 3, 3, 1 | 1 << 3, 3},   // sound: untouched
        {-1, 5, 1 | 1 << 3 | 1 << 5, 5},  // every bit: only the outfits sold
        {1 << 3, 3, 1 | 1 << 3, 3},       // the hero's own outfit was missing
        {1, 5, 1, 0},                     // worn but not owned
        {1 | 1 << 3, 9, 1 | 1 << 3, 0},   // worn but unknown
        {1 | 1 << 3, -2, 1 | 1 << 3, 0},
    };
    for (const auto& c : cases) {
        // Each case needs an empty store and its own log, or lines from an earlier repair would
        // count against a sound one.
        ResetContext();
        LogCapture log;
        Prefs().SetInt(Wardrobe::PREFS_SHOP_OWNED, c.owned);
        Prefs().SetInt(Wardrobe::PREFS_SHOP_WORN, c.worn);
        Wardrobe(catalog).Repair();
        EXPECT_EQ(Prefs().GetInt(Wardrobe::PREFS_SHOP_OWNED), c.ownedAfter) << c.owned << "/" << c.worn;
        EXPECT_EQ(Prefs().GetInt(Wardrobe::PREFS_SHOP_WORN), c.wornAfter) << c.owned << "/" << c.worn;
        // Either value changing counts as a repair: owned 1 with worn 5 keeps its mask, but worn
        // falls back to 0, so a line is expected.
        const bool repaired = c.owned != c.ownedAfter || c.worn != c.wornAfter;
        EXPECT_EQ(log.Lines().empty(), !repaired) << "a repair is logged, a sound store is not";
    }
    // Nothing stored: nothing written.
    ResetContext();
    Wardrobe(catalog).Repair();
    EXPECT_FALSE(Prefs().HasKey(Wardrobe::PREFS_SHOP_OWNED));
    EXPECT_FALSE(Prefs().HasKey(Wardrobe::PREFS_SHOP_WORN));
}

// Messages count outfits from 1, so the second entry is outfit 2 whatever its id. An id is a bit
// in the stored int, which is why 30 is the highest allowed: bit 31 is the sign.
TEST(OutfitCatalog, ABrokenCatalogueNamesTheFileTheOutfitAndTheField) {
    const struct {
        const char* doc;
        const char* message;
    } cases[] = {
        {R"({"outfits": []})", "o.json: the shop needs at least the hero's own outfit"},
        {R"({"outfits": [{"id": 1, "name": "A", "price": 5}]})", "o.json: outfit 1 (A): the first outfit is"},
        {R"({"outfits": [{"id": 0, "name": "A"}, {"id": 0, "name": "B"}]})",
         "o.json: outfit 2 (B), field \"id\": id 0 is taken"},
        {R"({"outfits": [{"id": 0, "name": "A"}, {"id": 31, "name": "B"}]})",
         "o.json: outfit 2 (B), field \"id\": expected 0 to 30"},
        {R"({"outfits": [{"id": 0, "name": "A"}, {"id": 1, "name": "B", "price": -3}]})",
         "o.json: outfit 2 (B), field \"price\": a price is 0 or more"},
        {R"({"outfits": [{"id": 0, "name": "A", "shirt": 7}]})", "o.json"},
        {R"({"outfits": [{"id": 0, "name": "A", "cape": "#FFFFFF"}]})", "o.json"},
        {R"({"outfit": []})", "o.json: expected {\"outfits\": [...]}"},
        {R"({"outfits": [{"id": 0, "name": "A", "hat": "Sombrero"}]})",
         "o.json: outfit 1 (A), field \"hat\": the person model has no hat 'Sombrero'"},
    };
    for (const auto& c : cases) {
        try {
            OutfitCatalog::FromJson(nlohmann::json::parse(c.doc), "o.json");
            // Reached only when nothing was thrown. The failure is recorded without leaving the
            // loop, so the remaining documents are still tried.
            ADD_FAILURE() << "accepted: " << c.doc;
        } catch (const ContentError& e) {
            // Searching backwards from position 0 can match only at the start, so 0 means the
            // message begins with the expected text; the rest of it is free to differ.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(OutfitCatalog, TheShippedShopSellsAtLeastEightOutfitsAtRisingPrices) {
    const OutfitCatalog* c = OutfitCatalog::Default();
    ASSERT_NE(c, nullptr);
    ASSERT_GE(c->outfits.size(), 9u);  // the hero's own and eight to buy
    // Starts at 1 because each price is compared with the one before it; equal prices fail too.
    for (size_t i = 1; i < c->outfits.size(); ++i)
        EXPECT_GT(c->outfits[i].price, c->outfits[i - 1].price) << c->outfits[i].name;
}

}  // namespace
}  // namespace bb::game
