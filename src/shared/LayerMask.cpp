/*
 * Checks the range first because shifting a 32-bit value by 32 or more, or by a negative count, is
 * undefined.
 */
#include "src/shared/LayerMask.h"

namespace bb::game {

bool LayerInMask(int layer, int32_t mask) {
    if (layer < 0 || layer > 31) return false;
    const uint32_t bit = uint32_t(mask) & (1u << uint32_t(layer));
    return int32_t(bit) > 0;
}

}  // namespace bb::game
