#pragma once

#include "engine/core/objects/Component.h"

namespace bb::game {

// An effect entry's bend of game time, through the clock's warp (which pauses
// leave alone). HitStop all but stops the action for `stopSeconds` (a hit
// lands); SlowMotion runs it at `slowScale` for `slowSeconds`, then eases back
// to full speed over `easeSeconds` (the punch). Both count unscaled time, so
// a fixed frame time gives the same frames on every run; a pause holds them.
// Several warps at once take the slowest; the clock is back at 1 when none holds it.
class TimeWarp : public Component {
public:
    float stopScale = 0.03f;
    float stopSeconds = 0.09f;
    float slowScale = 0.3f;
    float slowSeconds = 0.55f;
    float easeSeconds = 0.35f;

    void HitStop();
    void SlowMotion();

    void OnFrame() override;
    void OnDisable() override;

    // The warp this component asks for now (1 when none).
    float Asked() const;

private:
    float stopLeft_ = 0;
    float slowLeft_ = 0;  // the slow stretch and the ease after it
};

}  // namespace bb::game
