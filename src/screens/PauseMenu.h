#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb::game {

// The in-game pause: Pause stops game time and shows the panel (resume,
// restart, sound); Resume hides it and lets time run again; Restart plays the
// level again from its start. Escape toggles it on desktop. Game time stops
// through the time scale, so the run, its routines and tweens all hold, and
// nothing of the run changes while paused.
class PauseMenu : public Component {
public:
    Handle<SceneObject> panel;  // shown while paused

    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;

    void Pause();
    void Resume();
    void Restart();
    bool Paused() const { return paused_; }

private:
    bool paused_ = false;
    float resumeScale_ = 1.0f;
};

}  // namespace bb::game
