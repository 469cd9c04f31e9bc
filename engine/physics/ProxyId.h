#pragma once
#include <cstdint>

namespace bb {

// Names a record in one of the physics world's tables: a slot and the slot's
// generation, which grows each time the slot is freed, so an id kept past its
// record reads as gone instead of reaching another one. Index 0 is none.
struct ProxyId {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool None() const { return index == 0; }
};

}  // namespace bb
