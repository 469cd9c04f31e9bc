#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bb::physics_detail {

// The objects a step's pushes have walked: a flat table of addresses, emptied
// in constant time for the next step, so that pushing a moving crowd costs no
// allocation per object.
class VisitedSet {
public:
    // Adds o; false when it was in already.
    bool Insert(const void* o);
    bool Contains(const void* o) const;
    // Empties the set; a table grown by a load shrinks back once steps need far less.
    void Clear();
    size_t Size() const { return count_; }

private:
    struct Slot {
        const void* key = nullptr;
        uint32_t mark = 0;  // the slot is taken when it carries the current mark
    };
    void Grow();
    size_t Index(const void* o) const;

    std::vector<Slot> slots_;
    size_t count_ = 0;
    int quiet_ = 0;  // steps in a row that used a small part of a large table
    uint32_t mark_ = 1;
};

}  // namespace bb::physics_detail
