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

void EventList::Invoke() const {
    // Walk by index: a call may run code that adds to an authored list, and
    // the loop must not hold an iterator across that.
    for (size_t i = 0; i < calls_.size(); ++i) {
        const EventCall& call = calls_[i];
        SceneObject* target = call.target.Get();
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
        op->call(*component, call.arg);
    }
}

void EventList::Remap(const ReferenceMap& map) {
    for (EventCall& call : calls_) {
        map.Remap(call.target);
        if (auto* h = std::get_if<Handle<SceneObject>>(&call.arg)) map.Remap(*h);
    }
}

}  // namespace bb
