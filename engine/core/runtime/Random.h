#pragma once
#include <cstdint>

namespace bb {

// The engine's random generator (xoshiro128**). Seeded runs give the same
// sequence on every machine, unlike the standard distributions.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    // Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // Uniform float in [minInclusive, maxInclusive]; the bounds may come in either order.
    float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    float Value();
    // The next raw 32 bits.
    uint32_t Next();

private:
    uint32_t s_[4];
};

// The generator of the current engine context.
Random& EngineRandom();

}  // namespace bb
