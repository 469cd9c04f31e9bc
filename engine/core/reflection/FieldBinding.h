/*
 * Turns a member's C++ type, at compile time, into a FieldType whose callbacks take a plain void
 * pointer, so generic code can read, write, resize and remap the value. MakeField pairs it with a
 * callback that finds the member inside its owner. Lists build their element's FieldType by
 * recursion, while records store just a type id and find their fields through the registry when
 * remapped. The callbacks cast without checking, so each must be given the address of exactly the
 * type it was built for.
 */
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/objects/Handle.h"
#include "engine/core/reflection/FieldInfo.h"
#include "engine/core/reflection/ReferenceMap.h"
#include "engine/core/reflection/TypeId.h"

namespace bb {

class Component;
class SceneObject;
class EventList;  // engine/scene/EventList.h

// How a C++ member type becomes an authored field: the kind, reading and
// writing, and the remapping of references inside it. Used by TypeBuilder and
// RecordBuilder.

namespace detail {
template <class M>
struct VectorOf : std::false_type {};
template <class E, class A>
struct VectorOf<std::vector<E, A>> : std::true_type {
    using Element = E;
};
template <class M>
struct HandleOf : std::false_type {};
template <class U>
struct HandleOf<Handle<U>> : std::true_type {
    using Target = U;
};

void RemapRecord(TypeId record, void* value, const ReferenceMap& map);

// The field type of a C++ member type; the hint picks among kinds that share storage.
template <class M>
FieldType MakeFieldType(FieldHint hint, const EnumNames& names) {
    FieldType t;
    if constexpr (VectorOf<M>::value) {
        using E = typename VectorOf<M>::Element;
        static_assert(!std::is_same_v<E, bool>, "std::vector<bool> has no element addresses; use a vector of int32_t");
        // The hint and names pass down to the element: a vector of glm::vec4 with the Color hint
        // is an Array whose element kind is Color. The element is shared because the remap
        // callback below keeps it too.
        auto element = std::make_shared<const FieldType>(MakeFieldType<E>(hint, names));
        t.kind = FieldKind::Array;
        t.element = element;
        t.size = [](const void* v) { return static_cast<const M*>(v)->size(); };
        t.resize = [](void* v, size_t n) { static_cast<M*>(v)->resize(n); };
        // The index is not checked, and the address holds only until the vector is resized.
        t.at = [](void* v, size_t i) -> void* { return &(*static_cast<M*>(v))[i]; };
        // Lists of plain values get no remap, so TypeBuilder::Add registers no clone step for
        // them.
        if (element->remap)
            t.remap = [element](void* v, const ReferenceMap& m) {
                for (auto& e : *static_cast<M*>(v)) element->remap(&e, m);
            };
    } else if constexpr (std::is_same_v<M, bool>) {
        t.kind = FieldKind::Bool;
    } else if constexpr (std::is_same_v<M, int32_t>) {
        // A hint that does not suit the storage is ignored: Color on an int32_t still gives Int.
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
        // Stores the number without comparing it with enumValues.
        t.setEnum = [](void* v, int32_t x) { *static_cast<M*>(v) = M(x); };
    } else if constexpr (HandleOf<M>::value) {
        using U = typename HandleOf<M>::Target;
        if constexpr (std::is_same_v<U, SceneObject>) {
            t.kind = hint == FieldHint::Transform ? FieldKind::TransformRef : FieldKind::ObjectRef;
        } else {
            // U must be a complete type wherever such a field is registered, since the base check
            // needs its definition.
            static_assert(std::is_base_of_v<Component, U>, "handles name scene objects or components");
            t.kind = FieldKind::ComponentRef;
            // A handle to the base class fits every component. Other handles also accept classes
            // derived from U, because dynamic_cast succeeds for them.
            if constexpr (std::is_same_v<U, Component>)
                t.accepts = [](Component&) { return true; };
            else
                t.accepts = [](Component& c) { return dynamic_cast<U*>(&c) != nullptr; };
            t.record = TypeIdOf<U>();
        }
        t.getKey = [](const void* v) { return static_cast<const M*>(v)->Key(); };
        // Does not consult accepts, so a caller that needs the class checked must do it before
        // storing the key.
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
        // Captures the id instead of the fields, so a record may be registered after the class
        // that holds it, and may contain a list of its own type without endless recursion here.
        // Set even when the record holds no references.
        t.remap = [id = t.record](void* v, const ReferenceMap& m) { RemapRecord(id, v, m); };
    }
    return t;
}

// The owner pointer must be the address of the Owner itself: a cast from void cannot adjust for
// base classes, which is why TypeBuilder::Add casts the component to its own class first.
template <class Owner, class M>
FieldInfo MakeField(std::string name, M Owner::*member, FieldHint hint, const EnumNames& names) {
    return {std::move(name), MakeFieldType<M>(hint, names),
            [member](void* owner) -> void* { return &(static_cast<Owner*>(owner)->*member); }};
}
}  // namespace detail

}  // namespace bb
