#pragma once

#include <string>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "src/screens/WinData.h"

namespace bb {
class TextLabel;
class UiButton;
}  // namespace bb

namespace bb::game {

class CoinFlight;

// The win screen: the play's score and coins, the stored high score and the
// level just played; its continue button goes on to the next level.
class WinScreen : public Component {
public:
    Handle<TextLabel> ScoreText;
    Handle<TextLabel> CoinsText;
    Handle<TextLabel> HighScoreText;
    Handle<TextLabel> levelText;
    Handle<UiButton> continueButton;
    // Optional: the sum of a landing that multiplied the coins ("12 x 3.4 = 40"); hidden otherwise.
    Handle<TextLabel> sumText;
    // Optional: the coins' flight into the corner counter, which counts up to the new total as they land.
    Handle<CoinFlight> coinFlight;

    void OnCreate() override;
    void OnDestroy() override;

    // Shows the screen with these numbers.
    void ShowScreen(WinData _winData);
    void OnContinueButtonClicked();

    // "12 x 3.4 = 40": the coins, the block's value as its label shows it, what was banked.
    static std::string SumText(const WinData::CoinSum& sum);
};

}  // namespace bb::game
