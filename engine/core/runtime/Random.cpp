/*
 * Expands a 64-bit seed into four state words and draws integers and floats from Next alone. Each
 * draw advances the state by one step, except an empty integer range, which leaves it untouched.
 */
#include "engine/core/runtime/Random.h"

#include "engine/core/runtime/Context.h"

namespace bb {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must lie in 1 to 31, since a shift by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = uint32_t(a);
    s_[1] = uint32_t(a >> 32);
    s_[2] = uint32_t(b);
    s_[3] = uint32_t(b >> 32);
}

uint32_t Random::Next() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, because the distance can exceed int32_t.
    const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Multiply-shift keeps the bias below 2^-32 for any span that fits.
    const uint64_t pick = (uint64_t(Next()) * span) >> 32;
    // For Range(10, 16) the span is 6, so a raw draw of 2^31 picks 3 and returns 13.
    return int32_t(int64_t(minInclusive) + int64_t(pick));
}

// Dividing by 2^32 - 1 lets the largest draw give exactly 1.
float Random::Value() { return float(double(Next()) / 4294967295.0); }

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = Value();
    return minInclusive + (maxInclusive - minInclusive) * t;
}

Random& EngineRandom() { return Ctx().random; }

}  // namespace bb
