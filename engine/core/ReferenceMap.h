#pragma once
#include <cstdint>
#include <unordered_map>

#include "engine/core/Handle.h"
#include "engine/core/SlotTable.h"

namespace bb {

// Maps the objects and components of a cloned tree to their copies.
class ReferenceMap {
public:
    void Add(SlotTable::Key from, SlotTable::Key to) { map_[Pack(from)] = to; }
    // Points a handle at the copy when its target lies inside the cloned tree.
    template <class T>
    void Remap(Handle<T>& h) const {
        auto it = map_.find(Pack(h.Key()));
        if (it != map_.end()) h = Handle<T>(it->second);
    }

private:
    static uint64_t Pack(SlotTable::Key k) { return (uint64_t(k.generation) << 32) | k.index; }
    std::unordered_map<uint64_t, SlotTable::Key> map_;
};

}  // namespace bb
