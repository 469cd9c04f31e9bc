#include "engine/core/objects/SlotTable.h"

#include "engine/core/runtime/Context.h"

namespace bb {

SlotTable::SlotTable() { Acquire(nullptr); }  // slot 0, never released

SlotTable::Key SlotTable::Acquire(void* ptr) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = size_++;
        // Written whole before use: a page is not zeroed up front.
        if ((index & kPageMask) == 0) pages_.push_back(std::make_unique_for_overwrite<Slot[]>(size_t(kPageMask) + 1));
        At(index) = {nullptr, 1};
    }
    Slot& s = At(index);
    s.ptr = ptr;
    return {index, s.generation};
}

void SlotTable::Release(Key key) {
    assert(Resolve(key) != nullptr && "releasing a slot twice");
    Slot& s = At(key.index);
    s.ptr = nullptr;
    // Generation 0 is reserved for "none"; skip it on wrap-around.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(key.index);
}

SlotTable& slot_detail::CurrentSlow() { return Ctx().slots; }

}  // namespace bb
