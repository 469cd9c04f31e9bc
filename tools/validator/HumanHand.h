#pragma once
#include <cstdint>
#include <deque>
#include <memory>

#include "engine/core/runtime/Random.h"
#include "engine/input/Input.h"

namespace bb::validator {

// A person's hand between a bot and the game: what the bot would do reaches
// the game a reaction time later, no drag is faster than the hand can move,
// drags come out a little too long or too short, and the aim wobbles. Each seed is another person, so a level played
// on many seeds shows how often people of different skill get through it,
// where a bare bot would play the same run every time.
class HumanHand : public Input {
public:
    HumanHand(std::unique_ptr<Input> bot, uint64_t seed);

    int ReactionFrames() const { return reaction_; }
    float Gain() const { return gain_; }

protected:
    void Poll(uint64_t frame, InputFrame& out) override;

private:
    std::unique_ptr<Input> bot_;
    Random rng_;
    int reaction_ = 0;   // frames between the bot's decision and the hand's move
    float gain_ = 1;     // how far a drag goes against how far it was meant to
    float wobble_ = 0;   // spread of the per-frame error, in axis units
    float fastest_ = 1;  // the fastest drag, in axis units (ten points per 60 Hz frame)
    std::deque<InputFrame> pending_;
};

}  // namespace bb::validator
