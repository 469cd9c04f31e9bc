#include "engine/physics/detail/VisitedSet.h"

namespace bb::physics_detail {

size_t VisitedSet::Index(const void* o) const {
    const uint64_t h = (uint64_t(reinterpret_cast<uintptr_t>(o)) >> 4) * 0x9E3779B97F4A7C15ull;
    return size_t(h >> 32) & (slots_.size() - 1);
}

bool VisitedSet::Insert(const void* o) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    for (size_t i = Index(o);; i = (i + 1) & (slots_.size() - 1)) {
        Slot& s = slots_[i];
        if (s.mark != mark_) {
            s.key = o;
            s.mark = mark_;
            ++count_;
            return true;
        }
        if (s.key == o) return false;
    }
}

bool VisitedSet::Contains(const void* o) const {
    if (slots_.empty()) return false;
    for (size_t i = Index(o);; i = (i + 1) & (slots_.size() - 1)) {
        const Slot& s = slots_[i];
        if (s.mark != mark_) return false;
        if (s.key == o) return true;
    }
}

void VisitedSet::Grow() {
    std::vector<Slot> old = std::move(slots_);
    const uint32_t oldMark = mark_;
    slots_.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
    mark_ = 1;
    count_ = 0;
    for (const Slot& s : old)
        if (s.mark == oldMark) Insert(s.key);
}

void VisitedSet::Clear() {
    // A load walks every object once; later steps walk a few hundred: a table
    // left far too large for a while is given back.
    quiet_ = slots_.size() > 4096 && 16 * count_ < slots_.size() ? quiet_ + 1 : 0;
    count_ = 0;
    if (quiet_ >= 64) {
        slots_.clear();
        slots_.shrink_to_fit();
        quiet_ = 0;
        mark_ = 1;
        return;
    }
    if (++mark_ == 0) {
        // The marks wrapped: no old slot may read as taken.
        for (Slot& s : slots_) s.mark = 0;
        mark_ = 1;
    }
}

}  // namespace bb::physics_detail
