#include "engine/core/ComponentIndex.h"

#include "engine/core/Component.h"

namespace bb {

// Each component remembers its slot in its bucket so that removal is O(1).

void ComponentIndex::Add(Component& c) {
    Bucket& b = At(c.Type());
    c.indexSlot_ = b.items.size();
    c.indexSeq_ = nextSeq_++;
    b.items.push_back(&c);
    ++b.live;
    if (b.tracksEnabled && c.Enabled()) b.enabled.emplace_hint(b.enabled.end(), c.indexSeq_, &c);
}

void ComponentIndex::EnabledChanged(Component& c) {
    Bucket& b = At(c.Type());
    if (!b.tracksEnabled || c.indexSlot_ >= b.items.size() || b.items[c.indexSlot_] != &c) return;
    if (c.Enabled()) b.enabled.emplace(c.indexSeq_, &c);
    else b.enabled.erase(c.indexSeq_);
}

void ComponentIndex::TrackEnabled(Bucket& b) {
    b.tracksEnabled = true;
    for (Component* c : b.items)
        if (c && c->Enabled()) b.enabled.emplace_hint(b.enabled.end(), c->indexSeq_, c);
}

void ComponentIndex::Remove(Component& c) {
    Bucket& b = At(c.Type());
    if (c.indexSlot_ >= b.items.size() || b.items[c.indexSlot_] != &c) return;
    b.items[c.indexSlot_] = nullptr;
    c.indexSlot_ = size_t(-1);
    if (b.tracksEnabled) b.enabled.erase(c.indexSeq_);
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
        c->indexSlot_ = out;
        b.items[out++] = c;
    }
    b.items.resize(out);
    b.holes = false;
}

}  // namespace bb
