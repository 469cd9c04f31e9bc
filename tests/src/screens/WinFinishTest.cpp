/*
 * Covers the two animations of the win screen: splitting a label into prefix and number for the
 * count-up, and coins flying onto the corner counter. The flight tests build a counter, its label
 * and a flight by hand, then store a total and call Fly. While frames run, they record the label's
 * texts, and a small component called through the flight's event list counts the landings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/scene/EventList.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "src/screens/CoinFlight.h"
#include "src/screens/CountUp.h"
#include "src/screens/CurrencyHandler.h"
#include "src/shared/GameConst.h"

namespace bb::game {
namespace {

// Counts the landings a flight's event list calls.
class Landings : public Component {
public:
    int count = 0;
    void Land() { ++count; }
};
// The event list names its target by the strings "Landings" and "Land", so the type has to be
// registered before SetUp builds that list.
const bool registered = TypeBuilder<Landings>("Landings").Op("Land", &Landings::Land).Done();

TEST(CountUps, TheNumberIsTheDigitsAtTheEnd) {
    // The 0 in "<sprite=0> 17 " stays in the prefix and the trailing space is ignored. A bare "-5"
    // is refused, and so is the 19-digit number, although it would fit in an int64_t.
    const struct {
        const char* text;
        bool split;
        const char* prefix;
        int64_t number;
    } cases[] = {{"42", true, "", 42},
                 {"<sprite=0> 17 ", true, "<sprite=0> ", 17},
                 {"LEVEL: 3", true, "LEVEL: ", 3},
                 {"WORN", false, "", 0},
                 {"-5", false, "", 0},
                 {"1234567890123456789", false, "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string prefix;
        int64_t n = 0;
        ASSERT_EQ(CountUp::SplitNumber(c.text, prefix, n), c.split);
        if (!c.split) continue;
        EXPECT_EQ(prefix, c.prefix);
        EXPECT_EQ(n, c.number);
    }
}

// A corner counter and a flight onto it that counts its landings.
class CoinFlights : public ::testing::Test {
protected:
    void SetUp() override {
        World& w = Ctx().world;
        SceneObject& root = w.CreateObject("Coin Counter");
        counter = &root.AddComponent<CurrencyHandler>();
        label = &w.CreateObject("Total", &root).AddComponent<TextLabel>();
        counter->XP_CommonScreen = label;
        counter->menuCoin = &w.CreateObject("Icon", &root).AddComponent<UiRect>();
        flight = &w.CreateObject("Coin Flight").AddComponent<CoinFlight>();
        (void)registered;
        landings = &flight->Object().AddComponent<Landings>();
        flight->landCalls = EventList({{flight->Object().GetHandle(), "Landings", "Land", {}}});
        // One frame lets the new components start before a test calls Fly.
        RunFrame(Ctx(), 1.0 / 60.0);
    }
    // Gives the label's successive texts with repeats folded together; two landings within one
    // frame would appear as a single step.
    std::vector<std::string> Shown(int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            RunFrame(Ctx(), 1.0 / 60.0);
            if (seen.empty() || seen.back() != label->Text()) seen.push_back(label->Text());
        }
        return seen;
    }
    CurrencyHandler* counter = nullptr;
    TextLabel* label = nullptr;
    CoinFlight* flight = nullptr;
    Landings* landings = nullptr;
};

// At most maxCoins fly; each landing adds its share and the last leaves the stored total.
TEST_F(CoinFlights, EachLandingAddsItsShareAndTheLastTheStoredTotal) {
    // With a limit of 4, 20 coins fly as four shares of 5, while 3 coins fly as three shares of 1.
    const struct {
        int coins, flown;
        std::vector<std::string> shown;
    } cases[] = {{20, 4, {"100", "105", "110", "115", "120"}}, {3, 3, {"100", "101", "102", "103"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        landings->count = 0;
        flight->maxCoins = 4;
        // The stored total already includes the new coins; Fly gets the lower number that the
        // label starts from.
        Prefs().SetInt(GameConst::PREFS_CURRENT_COINS, 100 + c.coins);
        flight->Fly(c.coins, 100);
        // Taken before any frame runs, so the list begins with the starting number; the loop then
        // skips its repeat.
        std::vector<std::string> shown{label->Text()};
        for (const std::string& s : Shown(120))
            if (s != shown.back()) shown.push_back(s);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(landings->count, c.flown);
        EXPECT_FALSE(flight->Flying());
    }
}

// Nothing to fly shows the total at once; leaving mid-flight shows it too.
TEST_F(CoinFlights, NoCoinsOrLeavingEarlyShowsTheStoredTotal) {
    Prefs().SetInt(GameConst::PREFS_CURRENT_COINS, 250);
    flight->Fly(0, 240);
    EXPECT_EQ(label->Text(), "250");
    EXPECT_FALSE(flight->Flying());
    flight->Fly(10, 240);
    EXPECT_EQ(label->Text(), "240");
    Shown(5);
    // Five frames are too few for a landing. Hiding the flight must bring up the stored 250
    // without calling the landing events, so the count stays 0.
    flight->Object().SetActive(false);
    EXPECT_EQ(label->Text(), "250");
    EXPECT_EQ(landings->count, 0);
}

}  // namespace
}  // namespace bb::game
