#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/TypeId.h"

namespace bb {

class Component;

// The live components of each type whose object is active, in the order they
// became live. Frame steps walk these lists, and "the single component of a
// type" is the front of one, so idle and inactive objects cost nothing.
// Removal during a walk leaves a hole that is closed when the walk ends.
// A type whose enabled members are walked every frame also keeps the list of
// just those, in the same order, so that disabled ones cost nothing.
class ComponentIndex {
public:
    struct Bucket {
        std::vector<Component*> items;  // null where a component left during a walk
        size_t live = 0;
        int walkers = 0;
        bool holes = false;
        bool tracksEnabled = false;
        std::map<uint64_t, Component*> enabled;  // by the order they became live
    };

    void Add(Component& c);
    void Remove(Component& c);
    // The component's enabled flag changed.
    void EnabledChanged(Component& c);
    // The first live component of the exact type, or null.
    Component* First(TypeId type);
    const Bucket* Find(TypeId type) const { return type < buckets_.size() ? &buckets_[type] : nullptr; }
    // Calls fn for each live component of the type, tolerating removals and additions.
    template <class Fn>
    void Walk(TypeId type, Fn&& fn);
    // Calls fn for each live and enabled component of the type, in the order
    // of Walk: one that is disabled or enabled by a hook during the walk is
    // skipped or met as Walk would, and one that becomes live during it waits
    // for the next walk.
    template <class Fn>
    void WalkEnabled(TypeId type, Fn&& fn);
    size_t Live(TypeId type) const { return type < buckets_.size() ? buckets_[type].live : 0; }

private:
    Bucket& At(TypeId type) {
        if (type >= buckets_.size()) buckets_.resize(type + 1);
        return buckets_[type];
    }
    void Close(Bucket& b);
    void TrackEnabled(Bucket& b);

    std::vector<Bucket> buckets_;
    uint64_t nextSeq_ = 0;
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

template <class Fn>
void ComponentIndex::WalkEnabled(TypeId type, Fn&& fn) {
    if (type >= buckets_.size()) return;
    if (!buckets_[type].tracksEnabled) TrackEnabled(buckets_[type]);
    const uint64_t end = nextSeq_;
    // Found again after each call: a hook may change the list, and buckets_ itself may grow.
    for (auto it = buckets_[type].enabled.begin(); it != buckets_[type].enabled.end() && it->first < end;) {
        const uint64_t seq = it->first;
        fn(*it->second);
        it = buckets_[type].enabled.upper_bound(seq);
    }
}

}  // namespace bb
