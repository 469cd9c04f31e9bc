#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/reflection/TypeId.h"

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
        // The enabled members by the order they became live (their sequence
        // number); null where one left during a walk. A plain sorted array:
        // walking it is as cheap as walking items.
        std::vector<std::pair<uint64_t, Component*>> enabled;
        uint64_t enabledVersion = 0;  // bumped on every insertion or removal
        int enabledWalkers = 0;
        bool enabledHoles = false;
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
    // The same walk, which also shows `ahead` the members 1, 2 and 4 places
    // further on as ahead(component, distance): a hint for a step that
    // touches much memory per member (to ask for it early), never a visit.
    template <class Fn, class Ahead>
    void WalkEnabled(TypeId type, Fn&& fn, Ahead&& ahead);
    size_t Live(TypeId type) const { return type < buckets_.size() ? buckets_[type].live : 0; }

private:
    Bucket& At(TypeId type) {
        if (type >= buckets_.size()) buckets_.resize(type + 1);
        return buckets_[type];
    }
    void Close(Bucket& b);
    void TrackEnabled(Bucket& b);
    static void InsertEnabled(Bucket& b, uint64_t seq, Component* c);
    static void EraseEnabled(Bucket& b, uint64_t seq);
    static void CloseEnabled(Bucket& b);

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
    WalkEnabled(type, std::forward<Fn>(fn), [](Component&, size_t) {});
}

template <class Fn, class Ahead>
void ComponentIndex::WalkEnabled(TypeId type, Fn&& fn, Ahead&& ahead) {
    if (type >= buckets_.size()) return;
    if (!buckets_[type].tracksEnabled) TrackEnabled(buckets_[type]);
    const uint64_t end = nextSeq_;
    ++buckets_[type].enabledWalkers;
    // By index while nothing changes; when a hook inserts or removes members,
    // the place after the current sequence number is found again (buckets_
    // itself may also grow, so the bucket is looked up each time).
    uint64_t version = buckets_[type].enabledVersion;
    for (size_t i = 0;;) {
        auto& list = buckets_[type].enabled;
        if (i >= list.size() || list[i].first >= end) break;
        const uint64_t seq = list[i].first;
        for (const size_t d : {size_t(1), size_t(2), size_t(4)})
            if (i + d < list.size() && list[i + d].first < end && list[i + d].second) ahead(*list[i + d].second, d);
        if (Component* c = list[i].second) fn(*c);
        Bucket& b = buckets_[type];
        if (b.enabledVersion == version) {
            ++i;
            continue;
        }
        version = b.enabledVersion;
        i = size_t(std::upper_bound(b.enabled.begin(), b.enabled.end(), seq,
                                    [](uint64_t s, const std::pair<uint64_t, Component*>& e) { return s < e.first; }) -
                   b.enabled.begin());
    }
    Bucket& b = buckets_[type];
    if (--b.enabledWalkers == 0 && b.enabledHoles) CloseEnabled(b);
}

}  // namespace bb
