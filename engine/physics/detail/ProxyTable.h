#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/ProxyId.h"

namespace bb::physics_detail {

// The records of one kind of registered component, named by checked ids. A
// record keeps its address while it lives (the records point at each other);
// a freed slot's generation grows, so the ids handed out for it read as gone.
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
        }
        Slot& s = slots_[index];
        s.proxy = std::make_unique<P>();
        id = {index, s.generation};
        ++live_;
        return *s.proxy;
    }

    // The record an id names, or null when it is gone (or the id is none).
    P* Find(ProxyId id) const {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.proxy.get() : nullptr;
    }

    // Frees the record an id names; nothing when it is already gone.
    void Remove(ProxyId id) {
        if (!Find(id)) return;
        Slot& s = slots_[id.index];
        s.proxy.reset();
        ++s.generation;
        free_.push_back(id.index);
        --live_;
    }

    size_t Size() const { return live_; }

    // Every live record, in slot order.
    template <class F>
    void ForEach(F f) const {
        for (const Slot& s : slots_)
            if (s.proxy) f(*s.proxy);
    }

private:
    struct Slot {
        std::unique_ptr<P> proxy;
        uint32_t generation = 1;  // so that a zero id never matches
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

}  // namespace bb::physics_detail
