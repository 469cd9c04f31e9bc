/*
 * Finds the slot table through the engine context, for when no current table pointer has been set.
 */
#include "engine/core/objects/SlotTable.h"

#include "engine/core/runtime/Context.h"

namespace bb {

SlotTable& slot_detail::CurrentSlow() { return Ctx().slots; }

}  // namespace bb
