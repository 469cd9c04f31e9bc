#pragma once

namespace bb::game {

// lo when v < lo, else hi when v > hi, else v: the low bound is tested first.
float Clamp(float v, float lo, float hi);
inline float Clamp01(float t) { return Clamp(t, 0.0f, 1.0f); }

}  // namespace bb::game
