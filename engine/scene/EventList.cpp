/*
 * Keeps an authored list of calls as two parts and joins them again to run or read it. The calls
 * sit in a shared vector with their handles cleared, and each list holds its own handles in one
 * flat sequence: per call the target, then the object argument if there is one. Construction and
 * Add split calls through Resize and TakeHandles, while Invoke and Calls walk both parts in step.
 * Room must be made before handles are taken, since HandleAt checks no bounds.
 */
#include "engine/scene/EventList.h"

#include <utility>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Log.h"

namespace bb {

namespace {
std::string Describe(const EventCall& call, size_t index) {
    return "event call " + std::to_string(index) + " (" + call.component + "." + call.operation + ")";
}

Component* FindByTypeName(const SceneObject& object, const std::string& name) {
    for (const auto& c : object.Components())
        if (c->TypeName() == name && !object.Destroying()) return c.get();
    return nullptr;
}
}  // namespace

EventList::EventList(std::vector<EventCall> calls) : present_(true) {
    // Counting first lets the overflow array be allocated once. Two calls, one with an object
    // argument, need 3 handles: two inline and one in more_.
    uint32_t count = 0;
    for (const EventCall& call : calls) count += HandlesOf(call);
    Resize(count);
    for (EventCall& call : calls) TakeHandles(call);
    calls_ = std::make_shared<const std::vector<EventCall>>(std::move(calls));
}

EventList::EventList(const EventList& other) : calls_(other.calls_), present_(other.present_) {
    Resize(other.handles_);
    handles_ = other.handles_;
    for (uint32_t i = 0; i < handles_; ++i) HandleAt(i) = other.HandleAt(i);
}

// The moved-from list is left with no calls and zero handles, so it reads as empty, though its
// present_ flag stays.
EventList::EventList(EventList&& other) noexcept
    : calls_(std::move(other.calls_)),
      more_(std::move(other.more_)),
      handles_(std::exchange(other.handles_, 0)),
      present_(other.present_) {
    for (uint32_t i = 0; i < kInlineHandles; ++i) inline_[i] = other.inline_[i];
}

// Taking the parameter by value means any allocation happens before the body runs, and assigning a
// list to itself moves from a separate copy.
EventList& EventList::operator=(EventList other) noexcept {
    calls_ = std::move(other.calls_);
    more_ = std::move(other.more_);
    for (uint32_t i = 0; i < kInlineHandles; ++i) inline_[i] = other.inline_[i];
    handles_ = std::exchange(other.handles_, 0);
    present_ = other.present_;
    return *this;
}

// count must be at least handles_, or the loop would write past the new array. Nothing is
// allocated while the inline slots suffice.
void EventList::Resize(uint32_t count) {
    if (count <= kInlineHandles) return;
    auto more = std::make_unique<Handle<SceneObject>[]>(count - kInlineHandles);
    for (uint32_t i = kInlineHandles; i < handles_; ++i) more[i - kInlineHandles] = more_[i - kInlineHandles];
    more_ = std::move(more);
}

// Resetting an object argument clears the handle but keeps the variant's alternative, so HandlesOf
// still counts two for the stored call.
void EventList::TakeHandles(EventCall& call) {
    auto* arg = std::get_if<Handle<SceneObject>>(&call.arg);
    HandleAt(handles_++) = call.target;
    call.target.Reset();
    if (arg) {
        HandleAt(handles_++) = *arg;
        arg->Reset();
    }
}

void EventList::Invoke() const {
    // Walk by index: a call may run code that adds to an authored list (the
    // calls added are run too) or clears it, and the loop must not hold an
    // iterator, nor the list it started with, across that.
    size_t at = 0;  // the call's first handle
    // Owning the vector here keeps the reference to the current call valid even if that call
    // clears or replaces the list.
    std::shared_ptr<const std::vector<EventCall>> hold;
    for (size_t i = 0; calls_ && i < calls_->size(); ++i) {
        if (calls_ != hold) {
            // The list was changed by a call (or this is the first): find the handles of call i in it.
            hold = calls_;
            at = 0;
            // If call 0 has an object argument and call 1 has none, the handles of call 2 start at
            // 2 + 1 = 3.
            for (size_t j = 0; j < i; ++j) at += HandlesOf((*hold)[j]);
        }
        const EventCall& call = (*hold)[i];
        const bool objectArg = std::holds_alternative<Handle<SceneObject>>(call.arg);
        // Copied out by value, because the operation may add to this list and so replace more_.
        const Handle<SceneObject> targetHandle = HandleAt(at);
        const Handle<SceneObject> argHandle = objectArg ? HandleAt(at + 1) : Handle<SceneObject>();
        // Advanced before the checks below, so that a skipped call still leaves the next one at
        // its own handles.
        at += objectArg ? 2 : 1;
        SceneObject* target = targetHandle.Get();
        if (!target || target->Destroying()) {
            EngineLog().Debug(Describe(call, i) + ": target is gone, skipped");
            continue;
        }
        Component* component = FindByTypeName(*target, call.component);
        if (!component) {
            EngineLog().Error(Describe(call, i) + ": object '" + target->Name() + "' has no component " +
                              call.component);
            continue;
        }
        const ComponentType* type = TypeRegistry::Get().Find(component->Type());
        const Operation* op = type ? type->FindOperation(call.operation) : nullptr;
        if (!op) {
            EngineLog().Error(Describe(call, i) + ": " + call.component + " has no operation '" + call.operation + "'");
            continue;
        }
        EngineLog().Debug(Describe(call, i) + " on '" + target->Name() + "'");
        // The argument in the shared call was cleared, so the list's own handle is passed instead.
        if (objectArg)
            op->call(*component, OpArg(argHandle));
        else
            op->call(*component, call.arg);
    }
}

std::vector<EventCall> EventList::Calls() const {
    std::vector<EventCall> out;
    if (!calls_) return out;
    out.reserve(calls_->size());
    size_t at = 0;
    for (const EventCall& shared : *calls_) {
        EventCall& call = out.emplace_back(shared);
        call.target = HandleAt(at++);
        if (auto* h = std::get_if<Handle<SceneObject>>(&call.arg)) *h = HandleAt(at++);
    }
    return out;
}

void EventList::Add(EventCall call) {
    auto calls =
        calls_ ? std::make_shared<std::vector<EventCall>>(*calls_) : std::make_shared<std::vector<EventCall>>();
    Resize(handles_ + HandlesOf(call));
    TakeHandles(call);
    calls->push_back(std::move(call));
    calls_ = std::move(calls);
    present_ = true;
}

// present_ is left alone: a cleared authored list still counts as authored and is written as an
// empty array, not null.
void EventList::Clear() {
    calls_.reset();
    more_.reset();
    for (Handle<SceneObject>& h : inline_) h.Reset();
    handles_ = 0;
}

void EventList::Remap(const ReferenceMap& map) {
    for (uint32_t i = 0; i < handles_; ++i) map.Remap(HandleAt(i));
}

}  // namespace bb
