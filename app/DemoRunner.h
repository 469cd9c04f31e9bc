#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bb::app {

// A small stand-in run built in code, used until the real levels load: it
// shows the home screen, starts the run, steers a runner with the input
// manager past a row of coin gates for a few seconds and ends it as a win,
// banking the coins and the score like a real run.
class DemoRunner : public Component {
public:
    float runSeconds = 8.0f;
    float forwardSpeed = 10.0f;
    float steerSpeed = 6.0f;

    void OnStart() override;
    void OnFrame() override;

    int32_t Coins() const { return coins_; }

private:
    Routine Run();

    struct Gate { float x, z; bool taken; };
    std::vector<Gate> gates_;
    int32_t coins_ = 0;
    bool running_ = false;
};

// Builds the stand-in scene: the game-state holder, the input manager and the runner.
void BuildDemoScene();

}  // namespace bb::app
