#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bb {

// A code event: an ordered list of listeners, each a (target, operation) pair
// with the call to make. Subscribing appends; unsubscribing removes the last
// entry with the same target and operation. A notification walks the list as
// it was when the notification began, so changes made by a listener take
// effect from the next notification.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    // target identifies the listener's object (any stable id, usually a
    // component's address or handle); operation names the method.
    void Subscribe(const void* target, std::string operation, Callback call) {
        auto next = std::make_shared<List>(*list_);
        next->push_back({target, std::move(operation), std::move(call)});
        list_ = std::move(next);
    }

    void Unsubscribe(const void* target, const std::string& operation) {
        const List& cur = *list_;
        for (size_t i = cur.size(); i-- > 0;) {
            if (cur[i].target == target && cur[i].operation == operation) {
                auto next = std::make_shared<List>(cur);
                next->erase(next->begin() + long(i));
                list_ = std::move(next);
                return;
            }
        }
    }

    void Notify(Args... args) const {
        const std::shared_ptr<const List> snapshot = list_;
        for (const Listener& l : *snapshot) l.call(args...);
    }

    size_t Count() const { return list_->size(); }
    bool Empty() const { return list_->empty(); }
    void Clear() { list_ = std::make_shared<List>(); }

private:
    struct Listener {
        const void* target;
        std::string operation;
        Callback call;
    };
    using List = std::vector<Listener>;
    std::shared_ptr<const List> list_ = std::make_shared<List>();
};

}  // namespace bb
