#pragma once
#include <cstdint>

#include "engine/core/objects/GenerationalTable.h"
#include "engine/physics/ProxyId.h"

namespace bb::physics_detail {

// The records of one kind of registered component, named by checked ids. A
// record keeps its address while it lives (the records point at each other):
// they sit in fixed blocks of 64, so a crowd's records cost no allocation
// each. A freed slot's generation grows, so the ids handed out for it read as
// gone.
template <class P>
class ProxyTable {
public:
    // Makes a record in a free slot; id names it from now on.
    P& Add(ProxyId& id) { return records_.Acquire(id); }

    // The record an id names, or null when it is gone (or the id is none).
    P* Find(ProxyId id) const { return records_.Find(id); }

    // Where the record an id names would lie, unchecked and not read (for a
    // prefetch), or null when the id is out of range.
    const P* Address(ProxyId id) const { return records_.Address(id); }

    // Frees the record an id names; nothing when it is already gone.
    void Remove(ProxyId id) {
        P* p = records_.Find(id);
        if (!p) return;
        *p = P{};  // lets go of what the record owns
        records_.Release(id);
    }

    size_t Size() const { return records_.LiveCount(); }

    // Every live record, in slot order.
    template <class F>
    void ForEach(F f) const {
        records_.ForEach(f);
    }

private:
    // The world's records are changed through a const table, as a const
    // vector of pointers would let them be: const guards the slots only.
    mutable GenerationalTable<P, 6> records_;
};

}  // namespace bb::physics_detail
