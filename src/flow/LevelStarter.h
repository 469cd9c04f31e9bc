#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/FindRef.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/runtime/Routine.h"
#include "engine/core/runtime/Sink.h"
#include "src/gameplay/effects/EffectLink.h"
#include "src/shared/Tags.h"

namespace bb::game {

class PointsManager;

// Opens and closes a run: puts the game on the home screen when the play
// scene starts, and ends the run after a delay when gameplay asks, banking a
// won run's coins and high score before the game-over announcement.
class LevelStarter : public Component {
public:
    // While enabled it ends the run when gameplay asks (RunState::onEndAsked).
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFrame() override;

    // Ends the run delay seconds of game time from now with this result.
    // A run ends once: a call while an end is pending or done is ignored, with one log line.
    void EndGame(float delay, bool win);
    // An end of the other result than the run's decision (RunState::decision) is ignored.

    // A won run as it was banked, for the screens.
    struct WonRun {
        int32_t score = 0;
        int32_t coins = 0;        // the counter as the run left it, with the landing's share on top
        bool multiplied = false;  // the landing multiplied the coins: earned times value is banked
        int32_t earned = 0;
        float value = 0;
        int32_t banked = 0;
    };
    // Announced when a won run is banked, just before the game-over announcement.
    static Sink<const WonRun&> onWonRunBanked();

private:
    void AssignLocalVariables();
    Routine WaitThenEnd(float t, bool win);

    bool ending_ = false;  // an end was asked for: pending or done

    FindRef<PointsManager> pointsManager;
    FindRef<SceneObject> screenFX{ByTag{tags::kScreenFX}};  // the object of the screen's effects
    EffectLink screenCoinsFX;                               // its effect player
};

}  // namespace bb::game
