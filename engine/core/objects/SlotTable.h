#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "engine/core/objects/GenerationalTable.h"

namespace bb {

// Slots for everything a handle may name: the generational table of the
// engine's objects and components, holding their addresses. A slot's
// generation grows each time it is freed, so an old handle to it no longer
// matches; key index 0 means "none".
//
// Pages of 4,096 slots (64 KB): a level of a quarter million objects and
// components grows a page at a time and never copies what is there.
class SlotTable {
public:
    using Key = SlotKey;

    // Takes a free slot for ptr.
    Key Acquire(void* ptr) {
        Key key;
        slots_.Acquire(key) = ptr;
        return key;
    }
    // Frees the slot; every key to it reads as missing from now on.
    void Release(Key key) {
        assert(Resolve(key) != nullptr && "releasing a slot twice");
        *slots_.Find(key) = nullptr;
        slots_.Release(key);
    }
    // The pointer a key names, or null when its target is gone.
    void* Resolve(Key key) const {
        void* const* p = slots_.Find(key);
        return p ? *p : nullptr;
    }
    // Number of slots in use.
    size_t LiveCount() const { return slots_.LiveCount(); }

private:
    GenerationalTable<void*, 12> slots_;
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
