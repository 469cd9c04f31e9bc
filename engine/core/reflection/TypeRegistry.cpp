/*
 * Keeps one entry per component type in a table indexed by type id, a name map that leads back to
 * those ids, and a separate map for plain records. EnsureTypeInfo obtains entries through Ensure,
 * and SetName makes them findable by name. Entries are held by pointer, so references handed out
 * survive growth of the table.
 */
#include "engine/core/reflection/TypeRegistry.h"

#include <cassert>

namespace bb {

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

ComponentType& TypeRegistry::Ensure(TypeId id) {
    // The table may have gaps: a first Ensure(5) resizes it to 6 and leaves 0 to 4 null.
    if (id >= byId_.size()) byId_.resize(id + 1);
    if (!byId_[id]) {
        byId_[id] = std::make_unique<ComponentType>();
        byId_[id]->id = id;
    }
    return *byId_[id];
}

const ComponentType* TypeRegistry::Find(TypeId id) const { return id < byId_.size() ? byId_[id].get() : nullptr; }

const ComponentType* TypeRegistry::FindByName(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : Find(it->second);
}

void TypeRegistry::SetName(ComponentType& type, std::string name) {
    assert(!byName_.count(name) || byName_[name] == type.id);
    // Tested before the name is assigned below, so naming a type again does not list it twice.
    if (type.name.empty()) namedOrder_.push_back(type.id);
    byName_[name] = type.id;
    type.name = std::move(name);
}

std::vector<const ComponentType*> TypeRegistry::Named() const {
    std::vector<const ComponentType*> out;
    for (TypeId id : namedOrder_) out.push_back(Find(id));
    return out;
}

const std::vector<FieldInfo>* TypeRegistry::RecordFields(TypeId record) const {
    auto it = records_.find(record);
    return it == records_.end() ? nullptr : &it->second.fields;
}

const std::string& TypeRegistry::RecordName(TypeId record) const {
    static const std::string none;
    auto it = records_.find(record);
    return it == records_.end() ? none : it->second.name;
}

void TypeRegistry::SetRecord(TypeId record, std::string name, std::vector<FieldInfo> fields) {
    records_[record] = Record{std::move(name), std::move(fields)};
}

}  // namespace bb
