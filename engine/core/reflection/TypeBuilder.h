#pragma once
// The one include for registering a component class: its name, operations
// and authored fields (and, through RecordBuilder, plain records).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/reflection/ComponentType.h"
#include "engine/core/reflection/FieldBinding.h"
#include "engine/core/reflection/Operation.h"
#include "engine/core/reflection/RecordBuilder.h"
#include "engine/core/reflection/ReferenceMap.h"
#include "engine/core/reflection/TypeRegistry.h"

namespace bb {

class SceneObject;

// Registers a component class by name with its callable operations:
//   static const bool registered = bb::TypeBuilder<Foo>("Foo").Op("Bar", &Foo::Bar).Done();
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(std::string name) : type_(EnsureTypeInfo<T>()) {
        TypeRegistry::Get().SetName(type_, std::move(name));
    }

    TypeBuilder& Op(std::string name, void (T::*fn)()) {
        type_.operations.push_back(
            {std::move(name), ArgKind::None, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    TypeBuilder& Op(std::string name, void (T::*fn)(bool)) { return Typed<bool>(std::move(name), ArgKind::Bool, fn); }
    TypeBuilder& Op(std::string name, void (T::*fn)(int32_t)) {
        return Typed<int32_t>(std::move(name), ArgKind::Int, fn);
    }
    TypeBuilder& Op(std::string name, void (T::*fn)(float)) {
        return Typed<float>(std::move(name), ArgKind::Float, fn);
    }
    TypeBuilder& Op(std::string name, void (T::*fn)(std::string)) {
        return Typed<std::string>(std::move(name), ArgKind::String, fn);
    }
    TypeBuilder& Op(std::string name, void (T::*fn)(Handle<SceneObject>)) {
        return Typed<Handle<SceneObject>>(std::move(name), ArgKind::Object, fn);
    }
    // A reference member to remap when a tree containing this component is cloned.
    template <class U>
    TypeBuilder& Ref(Handle<U> T::*member) {
        type_.remaps.push_back([member](Component& c, const ReferenceMap& m) { m.Remap(static_cast<T&>(c).*member); });
        return *this;
    }
    template <class U>
    TypeBuilder& Refs(std::vector<Handle<U>> T::*member) {
        type_.remaps.push_back([member](Component& c, const ReferenceMap& m) {
            for (auto& h : static_cast<T&>(c).*member) m.Remap(h);
        });
        return *this;
    }
    // An authored field that content files set by name. The member's type gives
    // the kind (see FieldKind); the hint tells colour, Euler angles, layer mask,
    // transform, template path or asset path apart from their plain storage.
    // A field holding references is also remapped when its tree is cloned.
    template <class M>
    TypeBuilder& Field(std::string name, M T::*member, FieldHint hint = FieldHint::None) {
        return Add(detail::MakeField(std::move(name), member, hint, {}));
    }
    // A number field whose authored values must lie within range (a pool size, a count):
    // a value outside it is bad content, named by file, object, component and field.
    template <class M>
    TypeBuilder& Field(std::string name, M T::*member, FieldRange range, FieldHint hint = FieldHint::None) {
        FieldInfo field = detail::MakeField(std::move(name), member, hint, {});
        field.type.min = range.min;
        field.type.max = range.max;
        return Add(std::move(field));
    }
    // An enum field (or a list of them), with the authored name of each value.
    template <class M>
    TypeBuilder& Enum(std::string name, M T::*member, EnumNames names) {
        return Add(detail::MakeField(std::move(name), member, FieldHint::None, names));
    }
    ComponentType& Type() { return type_; }
    bool Done() const { return true; }

private:
    TypeBuilder& Add(FieldInfo field) {
        assert(!type_.FindField(field.name) && "field registered twice");
        if (field.type.remap)
            type_.remaps.push_back([remap = field.type.remap, at = field.at](Component& c, const ReferenceMap& m) {
                remap(at(static_cast<T*>(&c)), m);
            });
        type_.fields.push_back(std::move(field));
        return *this;
    }
    template <class A, class Fn>
    TypeBuilder& Typed(std::string name, ArgKind kind, Fn fn) {
        type_.operations.push_back({std::move(name), kind, [fn](Component& c, const OpArg& a) {
                                        const A* v = std::get_if<A>(&a);
                                        (static_cast<T&>(c).*fn)(v ? *v : A{});
                                    }});
        return *this;
    }
    ComponentType& type_;
};

}  // namespace bb
