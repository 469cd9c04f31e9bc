#include "src/screens/PauseMenu.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Clock.h"
#include "engine/input/Input.h"
#include "src/flow/Loader.h"
#include "src/gameplay/run/RunState.h"
#include "src/phase/GameStatesManager.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<PauseMenu>("PauseMenu")
                            .Field("panel", &PauseMenu::panel)
                            .Op("Pause", &PauseMenu::Pause)
                            .Op("Resume", &PauseMenu::Resume)
                            .Op("Restart", &PauseMenu::Restart)
                            .Done();
}

void PauseMenu::OnCreate() {
    (void)registered;
    if (SceneObject* p = panel.Get()) p->SetActive(false);
}

void PauseMenu::OnFrame() {
    // Frame steps run while time stands still, so the key is heard when paused too.
    if (EngineInput().KeyPressed(Key::Escape)) paused_ ? Resume() : Pause();
}

// A screen switched away (the run ended) never leaves the game frozen.
void PauseMenu::OnDisable() {
    if (paused_) Resume();
}

void PauseMenu::Pause() {
    if (paused_ || GameStatesManager::GetCurrentState() != GameStates::inGame) return;
    // A run the landing or a death has decided is banked before anything else: no pause, no restart.
    if (RunState::Get().RunDecided()) return;
    paused_ = true;
    resumeScale_ = EngineClock().TimeScale();
    EngineClock().SetTimeScale(0.0f);
    if (SceneObject* p = panel.Get()) p->SetActive(true);
}

void PauseMenu::Resume() {
    if (!paused_) return;
    paused_ = false;
    EngineClock().SetTimeScale(resumeScale_);
    if (SceneObject* p = panel.Get()) p->SetActive(false);
}

void PauseMenu::Restart() {
    Resume();
    if (RunState::Get().RunDecided()) return;
    Loader::RestartGame();
}

}  // namespace bb::game
