/*
 * Hands out slots for pointers, the most recently freed first, and outdates old keys by changing a
 * slot's generation on release.
 */
#include "engine/core/SlotTable.h"

#include "engine/core/Context.h"

namespace bb {

SlotTable::Key SlotTable::Acquire(void* ptr) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.push_back({nullptr, 1});
    }
    slots_[index].ptr = ptr;
    return {index, slots_[index].generation};
}

void SlotTable::Release(Key key) {
    assert(Resolve(key) != nullptr && "releasing a slot twice");
    Slot& s = slots_[key.index];
    s.ptr = nullptr;
    // Generation 0 is reserved for "none"; skip it on wrap-around.
    if (++s.generation == 0) s.generation = 1;
    // Releasing {5, 1} leaves slot 5 at generation 2: the old key stops resolving, and the next
    // Acquire returns {5, 2}.
    free_.push_back(key.index);
}

SlotTable& EngineSlots() { return Ctx().slots; }

}  // namespace bb
