/*
 * Fills the win screen from three sources: the score, coins and coin sum handed to ShowScreen, the
 * high score and coin total in the preference store, and the level label from UImanager. It then
 * brings the corner counter up to date, through the coin flight if there is one and directly
 * otherwise. The run's coins must be in the store before ShowScreen is called, because the total
 * is read from there.
 */
#include "src/screens/WinScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "src/flow/Loader.h"
#include "src/screens/CoinFlight.h"
#include "src/screens/CurrencyHandler.h"
#include "src/screens/UImanager.h"
#include "src/shared/GameConst.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<WinScreen>("WinScreen")
                            .Field("ScoreText", &WinScreen::ScoreText)
                            .Field("CoinsText", &WinScreen::CoinsText)
                            .Field("HighScoreText", &WinScreen::HighScoreText)
                            .Field("levelText", &WinScreen::levelText)
                            .Field("continueButton", &WinScreen::continueButton)
                            .Field("sumText", &WinScreen::sumText)
                            .Field("coinFlight", &WinScreen::coinFlight)
                            .Op("OnContinueButtonClicked", &WinScreen::OnContinueButtonClicked)
                            .Done();

void SetLabel(const Handle<TextLabel>& label, std::string text) {
    if (TextLabel* l = label.Get()) l->SetText(std::move(text));
}
}  // namespace

void WinScreen::OnCreate() {
    (void)registered;
    if (UiButton* b = continueButton.Get())
        b->onClick.AddListener(this, "OnContinueButtonClicked", [h = Handle<WinScreen>(this)] {
            // The listener holds a handle and not a bare pointer, so a click that comes after the
            // screen is gone finds null and does nothing.
            if (WinScreen* w = h.Get()) w->OnContinueButtonClicked();
        });
}

void WinScreen::OnDestroy() {
    // Empties the button's whole listener list, not just the entry added in OnCreate.
    if (UiButton* b = continueButton.Get()) b->onClick.RemoveAllListeners();
}

void WinScreen::ShowScreen(WinData _winData) {
    Object().SetActive(true);
    SetLabel(ScoreText, std::to_string(_winData.Score));
    // The sprite tag draws the coin icon of the label's sprite set.
    SetLabel(CoinsText, "<sprite=0> " + std::to_string(_winData.Coins));
    SetLabel(HighScoreText, std::to_string(Prefs().GetInt(GameConst::PREFS_CURRENT_HIGH_XP, 0)));
    SetLabel(levelText, UImanager::LevelLabel());
    if (TextLabel* sum = sumText.Get()) {
        // The label is switched in both directions, so a sum from an earlier showing does not stay
        // visible when this landing multiplied nothing.
        sum->Object().SetActive(_winData.Sum.shown);
        if (_winData.Sum.shown) sum->SetText(SumText(_winData.Sum));
    }
    // The run banked its coins just before: the corner counter shows the new
    // total with the win rather than at the next level, once the coins have flown in.
    if (CoinFlight* flight = coinFlight.Get()) {
        const int32_t total = Prefs().GetInt(GameConst::PREFS_CURRENT_COINS, 0);
        // Passes the total as it was before this run: with 140 stored and 40 won, that is 100. A
        // negative coin count is taken as 0, and the unsigned subtraction wraps instead of
        // overflowing.
        flight->Fly(_winData.Coins, int32_t(uint32_t(total) - uint32_t(std::max(_winData.Coins, 0))));
    } else if (CurrencyHandler* counter = CurrencyHandler::instance()) {
        counter->ShowTotal();
    }
}

std::string WinScreen::SumText(const WinData::CoinSum& sum) {
    // Rounding to whole tenths removes float noise: 3.4f is slightly more than 3.4, yet gives 34,
    // printed as 34 / 10 = 3 and 34 % 10 = 4. A value of 2 gives 20 and takes the branch without a
    // decimal. The banked amount is printed as given, not recomputed, so 12 x 3.4 can read 40
    // although the product is 40.8.
    const long long tenths = std::llround(double(sum.value) * 10.0);
    // Enough for the longest result: two ints of at most 11 characters, a long long of at most 20
    // and the signs between them.
    char buf[96];
    if (tenths % 10)
        std::snprintf(buf, sizeof buf, "%d x %lld.%lld = %d", int(sum.earned), tenths / 10, tenths % 10,
                      int(sum.banked));
    else
        std::snprintf(buf, sizeof buf, "%d x %lld = %d", int(sum.earned), tenths / 10, int(sum.banked));
    return buf;
}

void WinScreen::OnContinueButtonClicked() { Loader::LoadNextGame(); }

}  // namespace bb::game
