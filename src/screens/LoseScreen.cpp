/*
 * Runs the lose panel: OnCreate connects the restart button, ShowScreen switches the object on and
 * writes the level label, and a click goes on to Loader::RestartGame.
 */
#include "src/screens/LoseScreen.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "src/flow/Loader.h"
#include "src/screens/UImanager.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<LoseScreen>("LoseScreen")
                            .Field("scoreValueText", &LoseScreen::scoreValueText)
                            .Field("coinsValueText", &LoseScreen::coinsValueText)
                            .Field("levelText", &LoseScreen::levelText)
                            .Field("restartButton", &LoseScreen::restartButton)
                            .Op("OnRestartButtonClicked", &LoseScreen::OnRestartButtonClicked)
                            .Done();
}  // namespace

void LoseScreen::OnCreate() {
    (void)registered;
    // The listener holds a handle instead of `this` and checks it on each click, so a click that
    // finds no screen does nothing.
    if (UiButton* b = restartButton.Get())
        b->onClick.AddListener(this, "OnRestartButtonClicked", [h = Handle<LoseScreen>(this)] {
            if (LoseScreen* l = h.Get()) l->OnRestartButtonClicked();
        });
}

void LoseScreen::OnDestroy() {
    // Clears the button's whole listener list, including listeners added elsewhere.
    if (UiButton* b = restartButton.Get()) b->onClick.RemoveAllListeners();
}

void LoseScreen::ShowScreen(LoseData) {
    Object().SetActive(true);
    if (TextLabel* l = levelText.Get()) l->SetText(UImanager::LevelLabel());
}

void LoseScreen::OnRestartButtonClicked() { Loader::RestartGame(); }

}  // namespace bb::game
