#pragma once
#include "engine/core/objects/GenerationalTable.h"

namespace bb {

// Names a record in one of the physics world's tables: a slot and the slot's
// generation, which grows each time the slot is freed, so an id kept past its
// record reads as gone instead of reaching another one. Index 0 is none.
using ProxyId = SlotKey;

}  // namespace bb
