#pragma once
#include <cstdint>
#include <functional>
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

    const Operation* FindOperation(std::string_view op) const;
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

private:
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
    ComponentType& Type() { return type_; }
    bool Done() const { return true; }

private:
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
