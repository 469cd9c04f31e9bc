#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/ProxyId.h"

namespace bb::physics_detail {

// The records of one kind of registered component, named by checked ids. A
// record keeps its address while it lives (the records point at each other):
// they sit in fixed blocks, so a crowd's records cost no allocation each. A
// freed slot's generation grows, so the ids handed out for it read as gone.
template <class P>
class ProxyTable {
public:
    ProxyTable() { slots_.emplace_back(); }

    // Makes a record in a free slot; id names it from now on.
    P& Add(ProxyId& id) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = uint32_t(slots_.size());
            slots_.emplace_back();
            if (index / kBlock >= blocks_.size()) blocks_.push_back(std::make_unique<P[]>(kBlock));
        }
        Slot& s = slots_[index];
        s.live = true;
        id = {index, s.generation};
        ++live_;
        return At(index);
    }

    // The record an id names, or null when it is gone (or the id is none).
    P* Find(ProxyId id) const {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.live && s.generation == id.generation ? &At(id.index) : nullptr;
    }

    // Where the record an id names would lie, unchecked and not read (for a
    // prefetch), or null when the id is out of range.
    const P* Address(ProxyId id) const { return id.index != 0 && id.index < slots_.size() ? &At(id.index) : nullptr; }

    // Frees the record an id names; nothing when it is already gone.
    void Remove(ProxyId id) {
        if (!Find(id)) return;
        Slot& s = slots_[id.index];
        At(id.index) = P{};  // lets go of what the record owns
        s.live = false;
        ++s.generation;
        free_.push_back(id.index);
        --live_;
    }

    size_t Size() const { return live_; }

    // Every live record, in slot order.
    template <class F>
    void ForEach(F f) const {
        for (uint32_t i = 1; i < slots_.size(); ++i)
            if (slots_[i].live) f(At(i));
    }

private:
    static constexpr uint32_t kBlock = 64;
    struct Slot {
        uint32_t generation = 1;  // so that a zero id never matches
        bool live = false;
    };
    P& At(uint32_t index) const { return blocks_[index / kBlock][index % kBlock]; }

    std::vector<std::unique_ptr<P[]>> blocks_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

}  // namespace bb::physics_detail
