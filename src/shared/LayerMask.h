#pragma once
#include <cstdint>

namespace bb::game {

// The shared layer-mask test: the mask and-ed with 1 << layer, read as a signed
// 32-bit integer, must be greater than 0, so layer 31 never passes.
bool LayerInMask(int layer, int32_t mask);

}  // namespace bb::game
