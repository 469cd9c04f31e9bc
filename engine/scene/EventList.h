#pragma once
#include <memory>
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
//
// Copies share the calls as authored and keep only their own targets (and
// object arguments): each copy of a template calls its own objects, while what
// it calls on them is the same for all, so a crowd of copies holds one list.
class EventList {
public:
    EventList() = default;
    explicit EventList(std::vector<EventCall> calls);

    // Runs every call in order. A target that is gone (or destroying) is
    // skipped; a target without the component or the operation is logged as
    // an error naming the call, and the rest still run.
    void Invoke() const;

    // Whether the list was authored at all (an authored list may still be empty).
    bool Present() const { return present_; }
    void SetPresent(bool present) { present_ = present; }
    // The calls with this list's own targets.
    std::vector<EventCall> Calls() const;
    void Add(EventCall call);
    void Clear();

    // Points the targets (and object arguments) at the copies of a cloned tree.
    void Remap(const ReferenceMap& map);

private:
    // Moves a call's handles into handles_, leaving the shared part without them.
    void TakeHandles(EventCall& call);

    // The calls with their targets and object arguments cleared; never changed
    // once shared (Add copies it first).
    std::shared_ptr<const std::vector<EventCall>> calls_;
    // Per call its target, followed by its object argument when it takes one.
    std::vector<Handle<SceneObject>> handles_;
    bool present_ = false;
};

}  // namespace bb
