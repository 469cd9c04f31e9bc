#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SlotTable.h"

namespace bb {

// Maps the objects and components of a cloned tree to their copies.
//
// A flat list sorted when first looked up: every copy of a template fills one
// with a few dozen pairs and then only reads it, so a crowd's load would
// otherwise spend a node allocation on each pair.
class ReferenceMap {
public:
    // A later pair for the same key replaces the earlier one.
    void Add(SlotTable::Key from, SlotTable::Key to) {
        const uint64_t key = Pack(from);
        if (!pairs_.empty() && pairs_.back().first >= key) sorted_ = false;
        pairs_.emplace_back(key, to);
    }
    // Points a handle at the copy when its target lies inside the cloned tree.
    template <class T>
    void Remap(Handle<T>& h) const {
        if (const SlotTable::Key* to = Find(Pack(h.Key()))) h = Handle<T>(*to);
    }

private:
    using Pair = std::pair<uint64_t, SlotTable::Key>;
    static uint64_t Pack(SlotTable::Key k) { return (uint64_t(k.generation) << 32) | k.index; }

    const SlotTable::Key* Find(uint64_t key) const {
        if (!sorted_) Sort();
        auto it =
            std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, uint64_t k) { return p.first < k; });
        return it != pairs_.end() && it->first == key ? &it->second : nullptr;
    }
    // Sorted by key; of pairs with the same key only the last added stays.
    void Sort() const {
        std::stable_sort(pairs_.begin(), pairs_.end(), [](const Pair& a, const Pair& b) { return a.first < b.first; });
        size_t out = 0;
        for (size_t i = 0; i < pairs_.size(); ++i) {
            if (i + 1 < pairs_.size() && pairs_[i + 1].first == pairs_[i].first) continue;
            pairs_[out++] = pairs_[i];
        }
        pairs_.resize(out);
        sorted_ = true;
    }

    mutable std::vector<Pair> pairs_;
    mutable bool sorted_ = true;
};

}  // namespace bb
