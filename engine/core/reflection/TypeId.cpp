/*
 * Hands out type ids counting from 0, atomically across threads.
 */
#include "engine/core/reflection/TypeId.h"

#include <atomic>

namespace bb::detail {
TypeId NextTypeId() {
    static std::atomic<TypeId> next{0};
    return next++;
}
}  // namespace bb::detail
