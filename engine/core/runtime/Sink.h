#pragma once
#include <cstddef>
#include <string>
#include <utility>

#include "engine/core/runtime/Event.h"

namespace bb {

// The listening side of an Event: listeners subscribe and unsubscribe through
// it, and it never notifies. The owner of an event hands out a Sink, so that
// only the owner announces what happened.
template <class... Args>
class Sink {
public:
    explicit Sink(Event<Args...>& event) : event_(&event) {}

    void Subscribe(const void* target, std::string operation, typename Event<Args...>::Callback call) {
        event_->Subscribe(target, std::move(operation), std::move(call));
    }
    void Unsubscribe(const void* target, const std::string& operation) { event_->Unsubscribe(target, operation); }

    size_t Count() const { return event_->Count(); }
    bool Empty() const { return event_->Empty(); }

private:
    Event<Args...>* event_;
};

}  // namespace bb
