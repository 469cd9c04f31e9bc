/*
 * Keeps the program-wide table of component types and plain records, and calls operations by name
 * through it. Ensure makes an entry by type id; SetName then makes it reachable by name and lists
 * it in Named. Records live in a map of their own, which RemapRecord reads to redirect references
 * inside a record value. InvokeOperation goes from a component's type id to its entry and on to
 * the named operation.
 */
#include "engine/core/ComponentType.h"

#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace bb {

// The first match wins. The pointer aims into the vector, so registering another operation may
// invalidate it.
const Operation* ComponentType::FindOperation(std::string_view op) const {
    for (const Operation& o : operations)
        if (o.name == op) return &o;
    return nullptr;
}

const FieldInfo* ComponentType::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::String: return "string";
        case FieldKind::Enum: return "enum";
        case FieldKind::Vec2: return "vec2";
        case FieldKind::Vec3: return "vec3";
        case FieldKind::Vec4: return "vec4";
        case FieldKind::Color: return "colour";
        case FieldKind::Quat: return "rotation";
        case FieldKind::Euler: return "euler";
        case FieldKind::Mask: return "layer mask";
        case FieldKind::ObjectRef: return "object reference";
        case FieldKind::TransformRef: return "transform reference";
        case FieldKind::ComponentRef: return "component reference";
        case FieldKind::TemplatePath: return "template path";
        case FieldKind::AssetPath: return "asset path";
        case FieldKind::Events: return "event list";
        case FieldKind::Array: return "list";
        case FieldKind::Record: return "record";
    }
    // Reached only by a value outside the enum.
    return "?";
}

namespace detail {
void RemapRecord(TypeId record, void* value, const ReferenceMap& map) {
    // Looked up at call time, so a record may be registered after the fields that use it. An
    // unregistered one is left untouched. Nested records come back here through their own remap.
    if (const auto* fields = TypeRegistry::Get().RecordFields(record))
        for (const FieldInfo& f : *fields)
            if (f.type.remap) f.type.remap(f.at(value), map);
}
}  // namespace detail

TypeRegistry& TypeRegistry::Get() {
    // Built on first use, so static registrations in other source files can run in any order.
    static TypeRegistry registry;
    return registry;
}

ComponentType& TypeRegistry::Ensure(TypeId id) {
    // Ids may arrive out of order: id 5 in an empty table makes six slots, five of them null.
    // Entries sit behind unique_ptr, so references held by a TypeBuilder survive the resize.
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
    // Tested before the name is assigned, so a type named twice is listed once. Its earlier name
    // keeps finding it.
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
    // Gives the returned reference something lasting to point at when the record is unknown.
    static const std::string none;
    auto it = records_.find(record);
    return it == records_.end() ? none : it->second.name;
}

void TypeRegistry::SetRecord(TypeId record, std::string name, std::vector<FieldInfo> fields) {
    records_[record] = Record{std::move(name), std::move(fields)};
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
    // An argument of another kind does not fail: the wrapper made by TypeBuilder passes a default
    // value, so a float given to an int operation arrives as 0.
    o->call(target, arg);
    return true;
}

}  // namespace bb
