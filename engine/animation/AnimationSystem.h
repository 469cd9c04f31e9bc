#pragma once
#include "engine/core/runtime/Systems.h"

namespace bb {

class Context;

// Evaluates every enabled animator on an active object once per frame, on
// game time, after the tweens and before the after-frame steps.
class AnimationSystem : public FrameSystem {
public:
    void Step(const Clock& clock) override;
};

// Installs the animation system in the context's animation slot.
void InstallAnimation(Context& ctx);

}  // namespace bb
