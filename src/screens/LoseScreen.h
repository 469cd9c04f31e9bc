#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "src/screens/LoseData.h"

namespace bb {
class TextLabel;
class UiButton;
}  // namespace bb

namespace bb::game {

// The lose screen: the level just played and a restart button that plays it again.
class LoseScreen : public Component {
public:
    // Authored only: the game never fills them.
    Handle<TextLabel> scoreValueText;
    Handle<TextLabel> coinsValueText;
    Handle<TextLabel> levelText;
    Handle<UiButton> restartButton;

    void OnCreate() override;
    void OnDestroy() override;

    // Shows the screen; only the level label is set.
    void ShowScreen(LoseData _loseData);
    void OnRestartButtonClicked();
};

}  // namespace bb::game
