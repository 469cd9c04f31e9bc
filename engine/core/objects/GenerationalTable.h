#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace bb {

// Names a slot of a GenerationalTable: the slot and the generation it had when
// the key was handed out. Index 0 names nothing.
struct SlotKey {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool None() const { return index == 0; }
};

// Values named by checked keys. A slot's generation grows each time the slot
// is freed, so a key kept past its value reads as gone instead of reaching the
// next value put there. Slot 0 is never handed out, so that a zero key is none.
//
// The values sit in fixed pages of 2^PageBits that never move: a value keeps
// its address while it lives, growing copies nothing, and a large table holds
// no half-empty doubled array. A fresh slot is written whole before use, so a
// page of plain values is not zeroed up front.
//
// Freed slots are reused last freed first.
//
// The table keeps only slots and generations: what a freed value owns is its
// owner's to let go of.
template <class T, uint32_t PageBits>
class GenerationalTable {
public:
    GenerationalTable() { Fresh(); }  // slot 0, never handed out

    // Takes a free slot; key names its value from now on.
    T& Acquire(SlotKey& key) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = Fresh();
        }
        Entry& e = At(index);
        e.live = true;
        key = {index, e.generation};
        ++live_;
        return e.value;
    }

    // The value a key names, or null when it is gone (or the key is none).
    T* Find(SlotKey key) {
        Entry* e = Named(key);
        return e ? &e->value : nullptr;
    }
    const T* Find(SlotKey key) const {
        const Entry* e = Named(key);
        return e ? &e->value : nullptr;
    }

    // Where the value a key names would lie, unchecked and not read (for a
    // prefetch), or null when the key is out of range.
    const T* Address(SlotKey key) const { return key.index != 0 && key.index < size_ ? &At(key.index).value : nullptr; }

    // Frees the slot a key names, to be reused by the next Acquire; nothing
    // when the key is already stale.
    void Release(SlotKey key) {
        Entry* e = Named(key);
        if (!e) return;
        e->live = false;
        // Generation 0 is never handed out; skip it on wrap-around.
        if (++e->generation == 0) e->generation = 1;
        --live_;
        free_.push_back(key.index);
    }

    // Number of live values.
    size_t LiveCount() const { return live_; }

    // Every live value, in slot order.
    template <class F>
    void ForEach(F f) {
        for (uint32_t i = 1; i < size_; ++i)
            if (Entry& e = At(i); e.live) f(e.value);
    }
    template <class F>
    void ForEach(F f) const {
        for (uint32_t i = 1; i < size_; ++i)
            if (const Entry& e = At(i); e.live) f(e.value);
    }

private:
    static constexpr uint32_t kPageMask = (1u << PageBits) - 1;
    struct Entry {
        T value;
        uint32_t generation;
        bool live;
    };

    Entry& At(uint32_t index) const { return pages_[index >> PageBits][index & kPageMask]; }
    // The live entry a key names, or null.
    Entry* Named(SlotKey key) const {
        if (key.index == 0 || key.index >= size_) return nullptr;
        Entry& e = At(key.index);
        return e.live && e.generation == key.generation ? &e : nullptr;
    }

    // A slot never used before; its generation starts at 1.
    uint32_t Fresh() {
        const uint32_t index = size_++;
        if ((index & kPageMask) == 0) pages_.push_back(std::make_unique_for_overwrite<Entry[]>(size_t(kPageMask) + 1));
        Entry& e = At(index);
        e.value = T{};
        e.generation = 1;
        e.live = false;
        return index;
    }

    std::vector<std::unique_ptr<Entry[]>> pages_;
    uint32_t size_ = 0;  // slots handed out so far, slot 0 included
    size_t live_ = 0;
    std::vector<uint32_t> free_;
};

}  // namespace bb
