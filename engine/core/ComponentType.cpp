#include "engine/core/ComponentType.h"

#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace bb {

const Operation* ComponentType::FindOperation(std::string_view op) const {
    for (const Operation& o : operations)
        if (o.name == op) return &o;
    return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

ComponentType& TypeRegistry::Ensure(TypeId id) {
    if (id >= byId_.size()) byId_.resize(id + 1);
    if (!byId_[id]) {
        byId_[id] = std::make_unique<ComponentType>();
        byId_[id]->id = id;
    }
    return *byId_[id];
}

const ComponentType* TypeRegistry::Find(TypeId id) const {
    return id < byId_.size() ? byId_[id].get() : nullptr;
}

const ComponentType* TypeRegistry::FindByName(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : Find(it->second);
}

void TypeRegistry::SetName(ComponentType& type, std::string name) {
    assert(!byName_.count(name) || byName_[name] == type.id);
    if (type.name.empty()) namedOrder_.push_back(type.id);
    byName_[name] = type.id;
    type.name = std::move(name);
}

std::vector<const ComponentType*> TypeRegistry::Named() const {
    std::vector<const ComponentType*> out;
    for (TypeId id : namedOrder_) out.push_back(Find(id));
    return out;
}

bool InvokeOperation(Component& target, std::string_view op, const OpArg& arg) {
    const ComponentType* type = TypeRegistry::Get().Find(target.Type());
    const Operation* o = type ? type->FindOperation(op) : nullptr;
    if (!o) {
        EngineLog().Error("no operation '" + std::string(op) + "' on component " +
                          (type && !type->name.empty() ? type->name : std::string("?")) + " of object '" +
                          target.Object().Name() + "'");
        return false;
    }
    o->call(target, arg);
    return true;
}

}  // namespace bb
