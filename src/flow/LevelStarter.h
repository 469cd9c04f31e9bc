#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/FindRef.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/runtime/Routine.h"
#include "src/shared/Tags.h"

namespace bb::game {

class PointsManager;

// Opens and closes a run: puts the game on the home screen when the play
// scene starts, and ends the run after a delay when gameplay asks, banking a
// won run's coins and high score before the game-over announcement.
class LevelStarter : public Component {
public:
    void OnStart() override;
    void OnFrame() override;

    // Ends the run delay seconds of game time from now with this result.
    // A run ends once: a call while an end is pending or done is ignored, with one log line.
    void EndGame(float delay, bool win);
    // Records that the run's result is known before its end is asked for (the final
    // character landed): from here on nothing may undo it, and a later end of the
    // other result (a fall into the water after the landing) is ignored.
    static void Decide(bool win);
    // Whether the run's result is known: a landing, a death or an end asked for. Pausing
    // and restarting are refused from then on, until the next run starts.
    static bool RunDecided();

private:
    void AssignLocalVariables();
    Routine WaitThenEnd(float t, bool win);

    bool ending_ = false;  // an end was asked for: pending or done

    FindRef<PointsManager> pointsManager;
    FindRef<SceneObject> screenFX{ByTag{tags::kScreenFX}};  // the object of the screen's effects
    Handle<Component> screenCoinsFX;                        // its effect invoker
};

}  // namespace bb::game
