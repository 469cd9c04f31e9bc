#pragma once
#include <cstdint>
#include <string>

#include "engine/core/objects/Component.h"
#include "engine/scene/EventList.h"

namespace bb::game {

// On a text label that shows a number at its end ("42", "<sprite=0> 12"):
// each time the label is given a new number, or is shown again, it counts up
// to it from 0 over `seconds` after `delay`, quick at first and slowing into
// the final number, then swells the label for a moment; as the digits roll
// it runs `onTick` (a tick sound) at most every `tickEvery` seconds, and once
// on the final number. Unscaled time.
class CountUp : public Component {
public:
    float delay = 0.3f;
    float seconds = 0.9f;
    float tickEvery = 0.08f;
    EventList tickCalls;

    void OnEnable() override;
    void OnFrame() override;

    // Splits a label's text into what comes before its last number and the number; false without one.
    static bool SplitNumber(const std::string& text, std::string& prefix, int64_t& number);
    bool Counting() const { return counting_; }

private:
    std::string shown_;  // what this component last wrote
    std::string prefix_;
    int64_t target_ = 0;
    int64_t current_ = -1;
    float age_ = 0.0f;
    float sinceTick_ = 0.0f;
    float pop_ = 0.0f;  // the swell at the end, 1 falling to 0
    bool counting_ = false;
};

}  // namespace bb::game
