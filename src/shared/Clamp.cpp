/*
 * Limits a value to a range; NaN fails both comparisons and comes back unchanged.
 */
#include "src/shared/Clamp.h"

namespace bb::game {

float Clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

}  // namespace bb::game
