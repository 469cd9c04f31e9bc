/*
 * Registers the landing lock and its LockTrigger operation by name with the type builder.
 */
#include "src/gameplay/finale/FinalNPCTriggerLock.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace bb::game {

namespace {
[[maybe_unused]] const bool registered =
    TypeBuilder<FinalNPCTriggerLock>("FinalNPCTriggerLock").Op("LockTrigger", &FinalNPCTriggerLock::LockTrigger).Done();
}

}  // namespace bb::game
