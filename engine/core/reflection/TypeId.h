#pragma once
#include <cstdint>

namespace bb {

// A small dense integer per C++ type, handed out on first use. Indexes the
// per-type component lists and the context's class-level state.
using TypeId = uint32_t;

namespace detail {
TypeId NextTypeId();
}

template <class T>
TypeId TypeIdOf() {
    static const TypeId id = detail::NextTypeId();
    return id;
}

}  // namespace bb
