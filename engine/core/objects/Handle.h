#pragma once
#include <type_traits>

#include "engine/core/objects/SlotTable.h"

namespace bb {

class Component;

// A checked reference to a scene object or a component. It holds a slot and a
// generation and reads as missing once its target is destroyed, so nothing
// dangles. A default handle names nothing.
template <class T>
class Handle {
public:
    Handle() = default;
    explicit Handle(SlotTable::Key key) : key_(key) {}
    // A handle to a live target (or none for null).
    Handle(T* target) : key_(target ? target->SlotKey() : SlotTable::Key{}) {}  // NOLINT: implicit on purpose

    // The target, or null when it is gone.
    T* Get() const {
        void* p = EngineSlots().Resolve(key_);
        // Component slots hold the base pointer; cast through it so that
        // classes with several bases still land on the right address.
        if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T>)
            return static_cast<T*>(static_cast<Component*>(p));
        else
            return static_cast<T*>(p);
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Whether the target is gone (or was never set).
    bool Missing() const { return Get() == nullptr; }
    void Reset() { key_ = {}; }

    // A handle to a base or derived class of the same target.
    template <class U>
    Handle<U> As() const {
        return Handle<U>(key_);
    }

    SlotTable::Key Key() const { return key_; }
    friend bool operator==(const Handle& a, const Handle& b) {
        return a.key_.index == b.key_.index && a.key_.generation == b.key_.generation;
    }

private:
    SlotTable::Key key_{};
};

}  // namespace bb
