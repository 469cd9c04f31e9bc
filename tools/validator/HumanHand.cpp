#include "tools/validator/HumanHand.h"

#include <algorithm>

#include "engine/core/runtime/Clock.h"

namespace bb::validator {

HumanHand::HumanHand(std::unique_ptr<Input> bot, uint64_t seed) : bot_(std::move(bot)), rng_(seed * 7919 + 17) {
    // From a quick player (a 30 ms lag, fast steady drags) to a slow one
    // (100 ms, drags of at most half the window in half a second, a loose aim).
    reaction_ = rng_.Range(2, 7);
    gain_ = rng_.Range(0.8f, 1.2f);
    wobble_ = rng_.Range(0.05f, 0.25f);
    fastest_ = rng_.Range(0.55f, 1.6f);
    SetPlatform(bot_->GetPlatform());
}

void HumanHand::Poll(uint64_t /*frame*/, InputFrame& out) {
    bot_->SetPlatform(GetPlatform());
    bot_->SetScreenSize(ScreenWidth(), ScreenHeight());
    bot_->Step(EngineClock());
    InputFrame meant = bot_->Frame();
    if (meant.buttons[0] || meant.touching) {
        // Travel of one 60 Hz frame at most `fastest_`; the frame's own length scales it.
        const float cap = fastest_ * float(EngineClock().UnscaledDeltaTime() / Input::kAxisFrame);
        const float x = meant.pointerDelta.x * gain_ + rng_.Range(-wobble_, wobble_) * cap / fastest_;
        meant.pointerDelta.x = std::clamp(x, -cap, cap);
    }
    pending_.push_back(meant);
    if (int(pending_.size()) <= reaction_) {
        out = InputFrame{};
        return;
    }
    out = pending_.front();
    pending_.pop_front();
}

}  // namespace bb::validator
