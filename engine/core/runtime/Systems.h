#pragma once

namespace bb {

class Clock;

// A service that the frame loop drives at its fixed place in the frame
// (physics, tweens, the UI, the renderer). Modules install theirs into the
// engine context; a missing one is skipped.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    // Advances the service by the frame that the clock has just begun.
    virtual void Step(const Clock& clock) = 0;
};

}  // namespace bb
