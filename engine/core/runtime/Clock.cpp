/*
 * Advances the frame count and both times; game time sums the same float delta that DeltaTime
 * reports.
 */
#include "engine/core/runtime/Clock.h"

#include "engine/core/runtime/Context.h"

namespace bb {

void Clock::BeginFrame(double dt) {
    ++frame_;
    unscaledDelta_ = float(dt);
    delta_ = float(dt * double(timeScale_) * double(warp_));
    unscaledTime_ += dt;
    time_ += double(delta_);
}

Clock& EngineClock() { return Ctx().clock; }

}  // namespace bb
