#pragma once
#include <cstdint>

namespace bb {

// Game time is summed from float frame times. Every comparison of a reached
// time allows this much for the rounding, so that a 1.5 s wait at 60 frames
// per second ends on frame 90 and not 91, and waits, tweens and delayed
// sounds of equal length end in the same frame.
constexpr double kTimeSlack = 1e-6;

// Game time of the frame loop. Game time and frame time are scaled by the
// time scale and the warp; unscaled time is not. Frame 0 is the set-up before the first frame.
class Clock {
public:
    // Starts a new frame that lasted dt real seconds.
    void BeginFrame(double dt);

    uint64_t FrameCount() const { return frame_; }
    // Game time at the current frame, in seconds.
    double Time() const { return time_; }
    // Scaled duration of the current frame.
    float DeltaTime() const { return delta_; }
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    double UnscaledTime() const { return unscaledTime_; }
    float TimeScale() const { return timeScale_; }
    // Sets the time scale; 0 freezes game time and every timed wait. Negative values are treated as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0.0f : scale; }
    // A second factor on game time for effects that bend it for a moment (a
    // hit that stops the action, a slow-motion punch), kept apart from the
    // time scale that pauses set and restore; 1 unless an effect holds it.
    float Warp() const { return warp_; }
    void SetWarp(float warp) { warp_ = warp < 0 ? 0.0f : warp; }

private:
    uint64_t frame_ = 0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    float delta_ = 0.0f;
    float unscaledDelta_ = 0.0f;
    float timeScale_ = 1.0f;
    float warp_ = 1.0f;
};

// The clock of the current engine context.
Clock& EngineClock();

}  // namespace bb
