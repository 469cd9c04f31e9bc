#include "app/FramePacer.h"

#include <thread>

namespace bb::app {

void FramePacer::EndFrame(int cap, bool vsyncGranted, int refreshHz) {
    const auto now = Clock::now();
    const double busy = std::chrono::duration<double>(now - frameStart_).count();
    busy_ = busy_ == 0 ? busy : busy_ * 0.9 + busy * 0.1;
    // A swap that waits for the display takes about a refresh period, however little the frame drew.
    const bool vsyncWorks = vsyncGranted && refreshHz > 0 && busy_ >= 0.8 / refreshHz;
    capping_ = cap > 0 && !vsyncWorks;
    if (capping_) {
        const auto due =
            frameStart_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap));
        if (due > now) std::this_thread::sleep_until(due);
        // A frame that ran late starts the next one from now, not in a hurry to catch up.
        frameStart_ = std::max(due, now);
    } else {
        frameStart_ = now;
    }
}

}  // namespace bb::app
