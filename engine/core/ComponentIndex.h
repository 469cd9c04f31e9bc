#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/TypeId.h"

namespace bb {

class Component;

// The live components of each type whose object is active, in the order they
// became live. Frame steps walk these lists, and "the single component of a
// type" is the front of one, so idle and inactive objects cost nothing.
// Removal during a walk leaves a hole that is closed when the walk ends.
class ComponentIndex {
public:
    struct Bucket {
        std::vector<Component*> items;  // null where a component left during a walk
        size_t live = 0;
        int walkers = 0;
        bool holes = false;
    };

    void Add(Component& c);
    void Remove(Component& c);
    // The first live component of the exact type, or null.
    Component* First(TypeId type);
    const Bucket* Find(TypeId type) const { return type < buckets_.size() ? &buckets_[type] : nullptr; }
    // Calls fn for each live component of the type, tolerating removals and additions.
    template <class Fn>
    void Walk(TypeId type, Fn&& fn);
    size_t Live(TypeId type) const { return type < buckets_.size() ? buckets_[type].live : 0; }

private:
    Bucket& At(TypeId type) {
        if (type >= buckets_.size()) buckets_.resize(type + 1);
        return buckets_[type];
    }
    void Close(Bucket& b);

    std::vector<Bucket> buckets_;
};

template <class Fn>
void ComponentIndex::Walk(TypeId type, Fn&& fn) {
    if (type >= buckets_.size()) return;
    // Walk by index: buckets_ itself may grow while a hook runs.
    ++buckets_[type].walkers;
    const size_t n = buckets_[type].items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = buckets_[type].items[i];
        if (c) fn(*c);
    }
    Bucket& b = buckets_[type];
    if (--b.walkers == 0 && b.holes) Close(b);
}

}  // namespace bb
