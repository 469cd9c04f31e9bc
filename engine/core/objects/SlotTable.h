#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace bb {

// Slots for everything a handle may name. A slot's generation grows each time
// it is freed, so an old handle to it no longer matches. Slot 0 is never used,
// so that index 0 can mean "none".
//
// The slots sit in fixed pages that never move: the table grows a page at a
// time, so a level of a quarter million objects and components holds no
// half-empty doubled array, and growing never copies what is there.
class SlotTable {
public:
    SlotTable();

    struct Key {
        uint32_t index = 0;
        uint32_t generation = 0;
    };

    // Takes a free slot for ptr.
    Key Acquire(void* ptr);
    // Frees the slot; every key to it reads as missing from now on.
    void Release(Key key);
    // The pointer a key names, or null when its target is gone.
    void* Resolve(Key key) const {
        if (key.index == 0 || key.index >= size_) return nullptr;
        const Slot& s = pages_[key.index >> kPageBits][key.index & kPageMask];
        return s.generation == key.generation ? s.ptr : nullptr;
    }
    // Number of slots in use.
    size_t LiveCount() const { return size_ - 1 - free_.size(); }

private:
    struct Slot {
        void* ptr;
        uint32_t generation;
    };
    static constexpr uint32_t kPageBits = 12;  // 4,096 slots, 64 KB a page
    static constexpr uint32_t kPageMask = (1u << kPageBits) - 1;
    Slot& At(uint32_t index) { return pages_[index >> kPageBits][index & kPageMask]; }

    std::vector<std::unique_ptr<Slot[]>> pages_;
    uint32_t size_ = 0;  // slots handed out so far, slot 0 included
    std::vector<uint32_t> free_;
};

// The slot table of the current engine context.
namespace slot_detail {
// The current context's table, kept beside it so that resolving a handle needs no call.
inline SlotTable* current = nullptr;
SlotTable& CurrentSlow();
}  // namespace slot_detail

inline SlotTable& EngineSlots() {
    SlotTable* s = slot_detail::current;
    return s ? *s : slot_detail::CurrentSlow();
}

}  // namespace bb
