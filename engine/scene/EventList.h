#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/objects/Handle.h"
#include "engine/core/reflection/TypeBuilder.h"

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
    EventList(const EventList& other);
    EventList(EventList&& other) noexcept;
    EventList& operator=(EventList other) noexcept;
    ~EventList() = default;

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
    // The handles of the calls: per call its target, followed by its object
    // argument when it takes one. The first few sit in the list itself (an
    // effect entry calls one or two objects), the rest in an array of their own.
    static constexpr uint32_t kInlineHandles = 2;
    Handle<SceneObject>& HandleAt(size_t i) { return i < kInlineHandles ? inline_[i] : more_[i - kInlineHandles]; }
    const Handle<SceneObject>& HandleAt(size_t i) const {
        return i < kInlineHandles ? inline_[i] : more_[i - kInlineHandles];
    }
    // Room for exactly count handles in all (never fewer than held), keeping those there.
    void Resize(uint32_t count);
    // Moves a call's handles into this list's (room made first), leaving the shared part without them.
    void TakeHandles(EventCall& call);
    static uint32_t HandlesOf(const EventCall& call) {
        return std::holds_alternative<Handle<SceneObject>>(call.arg) ? 2 : 1;
    }

    // The calls with their targets and object arguments cleared; never changed
    // once shared (Add copies it first).
    std::shared_ptr<const std::vector<EventCall>> calls_;
    Handle<SceneObject> inline_[kInlineHandles];
    std::unique_ptr<Handle<SceneObject>[]> more_;
    uint32_t handles_ = 0;  // more_ holds the ones past the first few, exactly
    bool present_ = false;
};

}  // namespace bb
