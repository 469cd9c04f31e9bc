#pragma once
#include <chrono>

namespace bb::app {

// Holds the windowed loop to a frame cap where the swap does not wait for the
// display: vsync refused, or granted but not keeping the pace of the display's
// refresh (some virtual and remote displays). Where vsync works the display
// sets the pace and the cap stays out of the way.
class FramePacer {
public:
    // Called once a frame, after the swap. cap: frames a second, 0 for none;
    // vsyncGranted: the swap interval of 1 was accepted; refreshHz: 0 when unknown.
    void EndFrame(int cap, bool vsyncGranted, int refreshHz);
    // Whether the last frame was held to the cap.
    bool Capping() const { return capping_; }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point frameStart_ = Clock::now();
    double busy_ = 0;  // smoothed seconds of a frame's own work and swap, without the wait
    bool capping_ = false;
};

}  // namespace bb::app
