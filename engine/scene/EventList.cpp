#include "engine/scene/EventList.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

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
    for (EventCall& call : calls) TakeHandles(call);
    calls_ = std::make_shared<const std::vector<EventCall>>(std::move(calls));
}

void EventList::TakeHandles(EventCall& call) {
    handles_.push_back(call.target);
    call.target.Reset();
    if (auto* h = std::get_if<Handle<SceneObject>>(&call.arg)) {
        handles_.push_back(*h);
        h->Reset();
    }
}

void EventList::Invoke() const {
    // Walk by index: a call may run code that adds to an authored list (the
    // calls added are run too) or clears it, and the loop must not hold an
    // iterator, nor the list it started with, across that.
    size_t at = 0;  // the call's place in handles_
    for (size_t i = 0; calls_ && i < calls_->size(); ++i) {
        const std::shared_ptr<const std::vector<EventCall>> hold = calls_;
        const EventCall& call = (*hold)[i];
        const bool objectArg = std::holds_alternative<Handle<SceneObject>>(call.arg);
        const Handle<SceneObject> targetHandle = handles_[at];
        const Handle<SceneObject> argHandle = objectArg ? handles_[at + 1] : Handle<SceneObject>();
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
        call.target = handles_[at++];
        if (auto* h = std::get_if<Handle<SceneObject>>(&call.arg)) *h = handles_[at++];
    }
    return out;
}

void EventList::Add(EventCall call) {
    auto calls =
        calls_ ? std::make_shared<std::vector<EventCall>>(*calls_) : std::make_shared<std::vector<EventCall>>();
    TakeHandles(call);
    calls->push_back(std::move(call));
    calls_ = std::move(calls);
    present_ = true;
}

void EventList::Clear() {
    calls_.reset();
    handles_.clear();
}

void EventList::Remap(const ReferenceMap& map) {
    for (Handle<SceneObject>& h : handles_) map.Remap(h);
}

}  // namespace bb
