#pragma once

namespace bb {

// State that belongs to one live registration of a component (with the physics
// world, the mixer, the scheduler), not to the component's settings: a copy of
// the component (a clone) starts without it, as a fresh default, so the
// component's own copy stays the compiler's and no field can be forgotten in it.
template <class T>
class NotCopied {
public:
    NotCopied() = default;
    NotCopied(const NotCopied&) noexcept {}
    NotCopied& operator=(const NotCopied&) = delete;

    T value{};
};

}  // namespace bb
