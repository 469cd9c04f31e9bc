#pragma once
#include <cassert>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/TypeId.h"

namespace bb {

class Component;
class SceneObject;
class ReferenceMap;
class EventList;  // engine/scene/EventList.h

// The single argument of an operation called by name (an authored event
// entry or a delayed call). Object references also stand for transforms.
using OpArg = std::variant<std::monostate, bool, int32_t, float, std::string, Handle<SceneObject>>;

// The kind of argument an operation takes.
enum class ArgKind { None, Bool, Int, Float, String, Object };

// An operation of a component type that can be called by name.
struct Operation {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

// The kind of an authored field. Storage per kind:
//   Bool bool, Int int32_t, Float float, String std::string, Enum a 32-bit enum,
//   Vec2/Vec3/Vec4 glm vectors, Color glm::vec4 (r, g, b, a), Quat glm::quat,
//   Euler glm::vec3 (degrees), Mask int32_t or uint32_t (one bit per layer),
//   ObjectRef and TransformRef Handle<SceneObject>, ComponentRef Handle<C>,
//   TemplatePath and AssetPath std::string (a content path), Events EventList,
//   Array std::vector of any kind, Record a plain struct registered with RecordBuilder.
enum class FieldKind {
    Bool, Int, Float, String, Enum, Vec2, Vec3, Vec4, Color, Quat, Euler, Mask,
    ObjectRef, TransformRef, ComponentRef, TemplatePath, AssetPath, Events, Array, Record
};

// The authored spelling of a kind ("vec3", "object"), for messages.
const char* FieldKindName(FieldKind kind);

// Hints that give a field a kind its C++ type alone does not tell.
enum class FieldHint { None, Color, Euler, Mask, Transform, Template, Asset };

struct FieldInfo;

// How to read and write one value of a field, given the address of the value.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    // Enum: the authored names and their values.
    std::vector<std::pair<std::string, int32_t>> enumValues;
    std::function<int32_t(const void*)> getEnum;
    std::function<void(void*, int32_t)> setEnum;
    // Mask: whether the storage is unsigned.
    bool unsignedMask = false;
    // ObjectRef, TransformRef, ComponentRef: the handle's key.
    std::function<SlotTable::Key(const void*)> getKey;
    std::function<void(void*, SlotTable::Key)> setKey;
    // ComponentRef: whether a component fits the handle (record holds the handle's class).
    std::function<bool(Component&)> accepts;
    // Array: the element type and the vector's size.
    std::shared_ptr<const FieldType> element;
    std::function<size_t(const void*)> size;
    std::function<void(void*, size_t)> resize;
    std::function<void*(void*, size_t)> at;
    // Record: the record's type id (its fields are looked up lazily, see TypeRegistry::RecordFields).
    TypeId record = 0;
    // Points every reference inside one value at the copies of a cloned tree.
    std::function<void(void*, const ReferenceMap&)> remap;
};

// One authored field of a component class or a record.
struct FieldInfo {
    std::string name;
    FieldType type;
    // The address of the field inside its owner (a component or a record).
    std::function<void*(void*)> at;
};

// What the engine knows about one component class. Every class gets an entry
// the first time one is added; named classes also register their operations
// (and, in the content pipeline, their authored fields) once, next to the class.
struct ComponentType {
    TypeId id = 0;
    std::string name;  // empty until registered by name
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> copy;
    std::vector<Operation> operations;
    // Each remaps one reference member when a tree is cloned.
    std::vector<std::function<void(Component&, const ReferenceMap&)>> remaps;
    bool stepsFrame = false;       // overrides OnFrame
    bool stepsAfterFrame = false;  // overrides OnAfterFrame
    // Authored fields, in registration order.
    std::vector<FieldInfo> fields;

    const Operation* FindOperation(std::string_view op) const;
    const FieldInfo* FindField(std::string_view field) const;
};

// All component types of the program. Types are program-wide facts, so the
// registry outlives engine contexts.
class TypeRegistry {
public:
    static TypeRegistry& Get();
    ComponentType& Ensure(TypeId id);
    const ComponentType* Find(TypeId id) const;
    const ComponentType* FindByName(std::string_view name) const;
    void SetName(ComponentType& type, std::string name);
    // Every type registered by name, in registration order.
    std::vector<const ComponentType*> Named() const;

    // The fields of a plain record type (RecordBuilder), or null when unregistered.
    const std::vector<FieldInfo>* RecordFields(TypeId record) const;
    const std::string& RecordName(TypeId record) const;
    void SetRecord(TypeId record, std::string name, std::vector<FieldInfo> fields);

private:
    struct Record { std::string name; std::vector<FieldInfo> fields; };
    std::unordered_map<TypeId, Record> records_;
    std::vector<std::unique_ptr<ComponentType>> byId_;
    std::unordered_map<std::string, TypeId> byName_;
    std::vector<TypeId> namedOrder_;
};

// Fills in the parts of a type entry that the compiler can tell.
template <class T>
ComponentType& EnsureTypeInfo() {
    ComponentType& t = TypeRegistry::Get().Ensure(TypeIdOf<T>());
    if (!t.copy) {
        if constexpr (std::is_copy_constructible_v<T>)
            t.copy = [](const Component& c) -> std::unique_ptr<Component> {
                auto made = std::make_unique<T>(static_cast<const T&>(c));
                made->type_ = TypeIdOf<T>();
                return made;
            };
        if constexpr (std::is_default_constructible_v<T>)
            t.create = []() -> std::unique_ptr<Component> {
                auto made = std::make_unique<T>();
                made->type_ = TypeIdOf<T>();
                return made;
            };
        // An inherited hook has the base's member-pointer type.
        t.stepsFrame = !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
        t.stepsAfterFrame = !std::is_same_v<decltype(&T::OnAfterFrame), void (Component::*)()>;
    }
    return t;
}

// Maps the objects and components of a cloned tree to their copies.
class ReferenceMap {
public:
    void Add(SlotTable::Key from, SlotTable::Key to) { map_[Pack(from)] = to; }
    // Points a handle at the copy when its target lies inside the cloned tree.
    template <class T>
    void Remap(Handle<T>& h) const {
        auto it = map_.find(Pack(h.Key()));
        if (it != map_.end()) h = Handle<T>(it->second);
    }

private:
    static uint64_t Pack(SlotTable::Key k) { return (uint64_t(k.generation) << 32) | k.index; }
    std::unordered_map<uint64_t, SlotTable::Key> map_;
};

// Authored names of the values of an enum field.
using EnumNames = std::vector<std::pair<std::string, int32_t>>;

namespace detail {
template <class M>
struct VectorOf : std::false_type {};
template <class E, class A>
struct VectorOf<std::vector<E, A>> : std::true_type { using Element = E; };
template <class M>
struct HandleOf : std::false_type {};
template <class U>
struct HandleOf<Handle<U>> : std::true_type { using Target = U; };

void RemapRecord(TypeId record, void* value, const ReferenceMap& map);

// The field type of a C++ member type; the hint picks among kinds that share storage.
template <class M>
FieldType MakeFieldType(FieldHint hint, const EnumNames& names) {
    FieldType t;
    if constexpr (VectorOf<M>::value) {
        using E = typename VectorOf<M>::Element;
        static_assert(!std::is_same_v<E, bool>, "std::vector<bool> has no element addresses; use a vector of int32_t");
        auto element = std::make_shared<const FieldType>(MakeFieldType<E>(hint, names));
        t.kind = FieldKind::Array;
        t.element = element;
        t.size = [](const void* v) { return static_cast<const M*>(v)->size(); };
        t.resize = [](void* v, size_t n) { static_cast<M*>(v)->resize(n); };
        t.at = [](void* v, size_t i) -> void* { return &(*static_cast<M*>(v))[i]; };
        if (element->remap)
            t.remap = [element](void* v, const ReferenceMap& m) {
                for (auto& e : *static_cast<M*>(v)) element->remap(&e, m);
            };
    } else if constexpr (std::is_same_v<M, bool>) {
        t.kind = FieldKind::Bool;
    } else if constexpr (std::is_same_v<M, int32_t>) {
        t.kind = hint == FieldHint::Mask ? FieldKind::Mask : FieldKind::Int;
    } else if constexpr (std::is_same_v<M, uint32_t>) {
        t.kind = FieldKind::Mask;
        t.unsignedMask = true;
    } else if constexpr (std::is_same_v<M, float>) {
        t.kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<M, std::string>) {
        t.kind = hint == FieldHint::Template ? FieldKind::TemplatePath
                 : hint == FieldHint::Asset  ? FieldKind::AssetPath
                                             : FieldKind::String;
    } else if constexpr (std::is_same_v<M, glm::vec2>) {
        t.kind = FieldKind::Vec2;
    } else if constexpr (std::is_same_v<M, glm::vec3>) {
        t.kind = hint == FieldHint::Euler ? FieldKind::Euler : FieldKind::Vec3;
    } else if constexpr (std::is_same_v<M, glm::vec4>) {
        t.kind = hint == FieldHint::Color ? FieldKind::Color : FieldKind::Vec4;
    } else if constexpr (std::is_same_v<M, glm::quat>) {
        t.kind = FieldKind::Quat;
    } else if constexpr (std::is_enum_v<M>) {
        static_assert(sizeof(M) == 4, "enum fields are 32-bit");
        t.kind = FieldKind::Enum;
        t.enumValues = names;
        t.getEnum = [](const void* v) { return int32_t(*static_cast<const M*>(v)); };
        t.setEnum = [](void* v, int32_t x) { *static_cast<M*>(v) = M(x); };
    } else if constexpr (HandleOf<M>::value) {
        using U = typename HandleOf<M>::Target;
        if constexpr (std::is_same_v<U, SceneObject>) {
            t.kind = hint == FieldHint::Transform ? FieldKind::TransformRef : FieldKind::ObjectRef;
        } else {
            static_assert(std::is_base_of_v<Component, U>, "handles name scene objects or components");
            t.kind = FieldKind::ComponentRef;
            if constexpr (std::is_same_v<U, Component>)
                t.accepts = [](Component&) { return true; };
            else
                t.accepts = [](Component& c) { return dynamic_cast<U*>(&c) != nullptr; };
            t.record = TypeIdOf<U>();
        }
        t.getKey = [](const void* v) { return static_cast<const M*>(v)->Key(); };
        t.setKey = [](void* v, SlotTable::Key k) { *static_cast<M*>(v) = M(k); };
        t.remap = [](void* v, const ReferenceMap& m) { m.Remap(*static_cast<M*>(v)); };
    } else if constexpr (std::is_same_v<M, EventList>) {
        t.kind = FieldKind::Events;
        // M is a template parameter, so EventList need only be complete where a field is registered.
        t.remap = [](void* v, const ReferenceMap& m) { static_cast<M*>(v)->Remap(m); };
    } else {
        static_assert(std::is_class_v<M> && std::is_default_constructible_v<M>, "no field kind stores this type");
        t.kind = FieldKind::Record;
        t.record = TypeIdOf<M>();
        t.remap = [id = t.record](void* v, const ReferenceMap& m) { RemapRecord(id, v, m); };
    }
    return t;
}

template <class Owner, class M>
FieldInfo MakeField(std::string name, M Owner::*member, FieldHint hint, const EnumNames& names) {
    return {std::move(name), MakeFieldType<M>(hint, names),
            [member](void* owner) -> void* { return &(static_cast<Owner*>(owner)->*member); }};
}
}  // namespace detail

// Registers the authored fields of a plain record type (an element of a list
// field), once, next to the class that uses it:
//   static const bool rec = bb::RecordBuilder<Foo::Entry>("Foo.Entry").Field("Label", &Foo::Entry::Label).Done();
template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(std::string name) : name_(std::move(name)) {}
    template <class M>
    RecordBuilder& Field(std::string name, M R::*member, FieldHint hint = FieldHint::None) {
        fields_.push_back(detail::MakeField(std::move(name), member, hint, {}));
        return *this;
    }
    template <class M>
    RecordBuilder& Enum(std::string name, M R::*member, EnumNames names) {
        fields_.push_back(detail::MakeField(std::move(name), member, FieldHint::None, names));
        return *this;
    }
    bool Done() {
        TypeRegistry::Get().SetRecord(TypeIdOf<R>(), std::move(name_), std::move(fields_));
        return true;
    }

private:
    std::string name_;
    std::vector<FieldInfo> fields_;
};

// Registers a component class by name with its callable operations:
//   static const bool registered = bb::TypeBuilder<Foo>("Foo").Op("Bar", &Foo::Bar).Done();
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(std::string name) : type_(EnsureTypeInfo<T>()) {
        TypeRegistry::Get().SetName(type_, std::move(name));
    }

    TypeBuilder& Op(std::string name, void (T::*fn)()) {
        type_.operations.push_back({std::move(name), ArgKind::None,
                                    [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    TypeBuilder& Op(std::string name, void (T::*fn)(bool)) { return Typed<bool>(std::move(name), ArgKind::Bool, fn); }
    TypeBuilder& Op(std::string name, void (T::*fn)(int32_t)) { return Typed<int32_t>(std::move(name), ArgKind::Int, fn); }
    TypeBuilder& Op(std::string name, void (T::*fn)(float)) { return Typed<float>(std::move(name), ArgKind::Float, fn); }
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

// Calls a registered operation by name on a component. Returns false (and
// logs an error) when the type has no such operation.
bool InvokeOperation(Component& target, std::string_view op, const OpArg& arg = {});

}  // namespace bb
