#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bb {

// Slots for everything a handle may name. A slot's generation grows each time
// it is freed, so an old handle to it no longer matches. Slot 0 is never used,
// so that index 0 can mean "none".
class SlotTable {
public:
    SlotTable() { slots_.push_back({nullptr, 0}); }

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
        if (key.index == 0 || key.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[key.index];
        return s.generation == key.generation ? s.ptr : nullptr;
    }
    // Number of slots in use.
    size_t LiveCount() const { return slots_.size() - 1 - free_.size(); }

private:
    struct Slot {
        void* ptr;
        uint32_t generation;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

// The slot table of the current engine context.
SlotTable& EngineSlots();

}  // namespace bb
