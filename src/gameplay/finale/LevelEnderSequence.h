#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/FindRef.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/runtime/Routine.h"
#include "src/gameplay/effects/EffectLink.h"
#include "src/gameplay/finale/PunchTiming.h"
#include "src/shared/Tags.h"

namespace bb {
class VirtualCamera;
}

namespace bb::game {

struct GameSettings;
class GameMechanicHandler;
class InputManager;
class PlayerAnimator;
class UIFistForceDisplay;

// The finale's switches at the end of the lane. The level author wires its
// operations to the end line, the punch zone, the punch and the fail zone;
// it sets the run's finale flags (RunState), which tell the crowd and the
// player that the finale has begun, and asks the run to end when it fails. On the screen's effects (the object tagged "ScreenFX") it fires
// "finale" when the punch zone takes over and "missed" when the punch fell short.
class LevelEnderSequence : public Component {
public:
    // Game seconds from the punch within which the final character must land or
    // fall in the water; a run still undecided then (a flight past every zone, a
    // body caught on scenery, a punch that never launched) is lost by this limit.
    static constexpr float kPunchTimeLimit = 10.0f;

    // Authored: the finale camera, off until BeginEnd.
    Handle<VirtualCamera> finalCam;

    // While enabled the gauge grows on RunState::onFinalSmallKnocked and the
    // timing sweep closes on RunState::onPunch.
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    void PassedLine();
    void BeginEnd();
    void BeginPunch();
    void HaltIfNotHalted();
    void IteratePunchDisplay();
    void EndLevelFail();

    // The punch lands: the timing tap's sweep, if one is running, ends.
    void CloseTiming();

private:
    void AssignLocalVariables();
    void HideSlider();
    void FireScreenEffect(const char* label);
    Routine WatchPunch();
    bool punchWatched_ = false;

    FindRef<GameMechanicHandler> mechanicHandler;
    FindRef<InputManager> inputManager;
    FindRef<PlayerAnimator> playerAnimator;
    FindRef<SceneObject> sliderDisplay{ByTag{tags::kProgressSlider}};
    FindRef<UIFistForceDisplay> forceDisplay;
    FindRef<SceneObject> screenFX{ByTag{tags::kScreenFX}};
    EffectLink screenEffects_;  // the effect player on screenFX, found once
    FindRef<PunchTiming> punchTiming;
    const GameSettings* gameSettings = nullptr;
};

}  // namespace bb::game
