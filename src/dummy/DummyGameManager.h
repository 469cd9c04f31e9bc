#pragma once
#include <cstdint>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb {
class SceneObject;
}

namespace bb::game {

// Stands in for the whole run so the shell can be tried alone: a tap on the
// home screen starts, and buttons win, lose or fly a coin reward. After a
// restart it skips the home screen.
class DummyGameManager : public Component {
public:
    Handle<SceneObject> dummyInGame;  // stands for the running game

    void OnStart() override;
    void OnFrame() override;

    void OnWin();
    void OnLose();
    void OnIncreaseXP(int32_t _xp);

private:
    void StartGame();

    bool wasTouching_ = false;
};

}  // namespace bb::game
