#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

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
    void EndGame(float delay, bool win);

private:
    void AssignLocalVariables();
    Routine WaitThenEnd(float t, bool win);

    Handle<PointsManager> pointsManager;
    Handle<Component> screenCoinsFX;
};

}  // namespace bb::game
