#pragma once
#include <cstddef>

namespace bb {

// Asks for every cache line of [p, p + bytes) ahead of its use: for walks over
// many objects that lie all over memory, a few members before they are read.
inline void PrefetchBytes(const void* p, size_t bytes) {
    const char* at = static_cast<const char*>(p);
    for (size_t i = 0; i < bytes; i += 64) __builtin_prefetch(at + i);
}

}  // namespace bb
