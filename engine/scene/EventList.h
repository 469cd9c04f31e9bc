#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/TypeBuilder.h"

namespace bb {

class SceneObject;

// One call of an authored event list: an operation of a component type on a
// target object, with an optional single argument.
struct EventCall {
    Handle<SceneObject> target;
    std::string component;  // registered type name
    std::string operation;
    OpArg arg;
};

// An authored, ordered list of calls. Invoking it runs the calls at once, in
// order; a call whose target is gone is skipped.
class EventList {
public:
    EventList() = default;
    explicit EventList(std::vector<EventCall> calls) : calls_(std::move(calls)), present_(true) {}

    // Runs every call in order. A target that is gone (or destroying) is
    // skipped; a target without the component or the operation is logged as
    // an error naming the call, and the rest still run.
    void Invoke() const;

    // Whether the list was authored at all (an authored list may still be empty).
    bool Present() const { return present_; }
    void SetPresent(bool present) { present_ = present; }
    const std::vector<EventCall>& Calls() const { return calls_; }
    void Add(EventCall call) {
        calls_.push_back(std::move(call));
        present_ = true;
    }
    void Clear() { calls_.clear(); }

    // Points the targets (and object arguments) at the copies of a cloned tree.
    void Remap(const ReferenceMap& map);

private:
    std::vector<EventCall> calls_;
    bool present_ = false;
};

}  // namespace bb
