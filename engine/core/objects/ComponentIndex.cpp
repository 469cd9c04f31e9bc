#include "engine/core/objects/ComponentIndex.h"

#include "engine/core/objects/Component.h"

namespace bb {

// Each component remembers its slot in its bucket so that removal is O(1).

void ComponentIndex::Add(Component& c) {
    Bucket& b = At(c.Type());
    c.indexSlot_ = uint32_t(b.items.size());
    c.indexSeq_ = nextSeq_++;
    b.items.push_back(&c);
    ++b.live;
    if (b.tracksEnabled && c.Enabled()) InsertEnabled(b, c.indexSeq_, &c);
}

void ComponentIndex::EnabledChanged(Component& c) {
    Bucket& b = At(c.Type());
    if (!b.tracksEnabled || c.indexSlot_ >= b.items.size() || b.items[c.indexSlot_] != &c) return;
    if (c.Enabled())
        InsertEnabled(b, c.indexSeq_, &c);
    else
        EraseEnabled(b, c.indexSeq_);
}

void ComponentIndex::TrackEnabled(Bucket& b) {
    b.tracksEnabled = true;
    for (Component* c : b.items)
        if (c && c->Enabled()) b.enabled.emplace_back(c->indexSeq_, c);  // items are in live order
}

namespace {
auto LowerBound(std::vector<std::pair<uint64_t, Component*>>& list, uint64_t seq) {
    return std::lower_bound(list.begin(), list.end(), seq,
                            [](const std::pair<uint64_t, Component*>& e, uint64_t s) { return e.first < s; });
}
}  // namespace

void ComponentIndex::InsertEnabled(Bucket& b, uint64_t seq, Component* c) {
    // Newly live members come last, so this is an append in the common case.
    auto at = b.enabled.empty() || b.enabled.back().first < seq ? b.enabled.end() : LowerBound(b.enabled, seq);
    if (at != b.enabled.end() && at->first == seq)
        at->second = c;  // a hole left by a walk
    else
        b.enabled.insert(at, {seq, c});
    ++b.enabledVersion;
}

void ComponentIndex::EraseEnabled(Bucket& b, uint64_t seq) {
    auto at = LowerBound(b.enabled, seq);
    if (at == b.enabled.end() || at->first != seq || !at->second) return;
    // A hole, closed at the end of the next walk: erasing in place would move
    // the rest of the list each time, quadratic when a crowd is held at once.
    at->second = nullptr;
    b.enabledHoles = true;
    ++b.enabledVersion;
    if (b.enabledWalkers == 0 && b.enabled.size() <= 64) CloseEnabled(b);
}

void ComponentIndex::CloseEnabled(Bucket& b) {
    std::erase_if(b.enabled, [](const std::pair<uint64_t, Component*>& e) { return e.second == nullptr; });
    b.enabledHoles = false;
}

void ComponentIndex::Remove(Component& c) {
    Bucket& b = At(c.Type());
    if (c.indexSlot_ >= b.items.size() || b.items[c.indexSlot_] != &c) return;
    b.items[c.indexSlot_] = nullptr;
    c.indexSlot_ = Component::kNoIndexSlot;
    if (b.tracksEnabled) EraseEnabled(b, c.indexSeq_);
    --b.live;
    b.holes = true;
    if (b.walkers == 0) Close(b);
}

Component* ComponentIndex::First(TypeId type) {
    if (type >= buckets_.size()) return nullptr;
    Bucket& b = buckets_[type];
    for (Component* c : b.items)
        if (c) return c;
    return nullptr;
}

void ComponentIndex::Close(Bucket& b) {
    // Closing one hole at a time would be quadratic when a crowd is destroyed;
    // close them all at once, but only when enough piled up or at the front.
    if (b.items.size() > 64 && b.live * 2 > b.items.size() && b.items.front() != nullptr) return;
    size_t out = 0;
    for (size_t i = 0; i < b.items.size(); ++i) {
        Component* c = b.items[i];
        if (!c) continue;
        c->indexSlot_ = uint32_t(out);
        b.items[out++] = c;
    }
    b.items.resize(out);
    b.holes = false;
}

}  // namespace bb
