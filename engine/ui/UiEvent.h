#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/core/runtime/Event.h"

namespace bb {

class InputField;
class UiButton;
class UiSlider;

// The listeners of a UI notification (a click, a slider change, the end of an
// edit). Authored listeners come from content and belong to the element: they
// are copied with it and survive RemoveAllListeners. Run-time listeners are
// added by code for the life of the caller and are never copied, because a
// copy of an element must not call back into the original's listeners.
template <class... Args>
class UiEvent {
public:
    UiEvent() = default;
    UiEvent(const UiEvent& other) : authored_(other.authored_) {}
    UiEvent& operator=(const UiEvent& other) {
        authored_ = other.authored_;
        runtime_.Clear();
        return *this;
    }

    // Adds a run-time listener; target and operation identify it for removal.
    void AddListener(const void* target, std::string operation, std::function<void(Args...)> call) {
        runtime_.Subscribe(target, std::move(operation), std::move(call));
    }
    void RemoveListener(const void* target, const std::string& operation) { runtime_.Unsubscribe(target, operation); }
    // Removes every run-time listener; authored ones stay.
    void RemoveAllListeners() { runtime_.Clear(); }
    // Adds a listener that content authored (the scene loader's event lists).
    void AddAuthored(const void* target, std::string operation, std::function<void(Args...)> call) {
        authored_.Subscribe(target, std::move(operation), std::move(call));
    }

    size_t RuntimeCount() const { return runtime_.Count(); }
    size_t AuthoredCount() const { return authored_.Count(); }

private:
    // Only the element announces: a click, a change or the end of an edit.
    friend class InputField;
    friend class UiButton;
    friend class UiSlider;
    // Calls the authored listeners, then the run-time ones, each in the order added.
    void Invoke(Args... args) const {
        authored_.Notify(args...);
        runtime_.Notify(args...);
    }

    Event<Args...> authored_;
    Event<Args...> runtime_;
};

}  // namespace bb
