#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/reflection/ComponentType.h"
#include "engine/core/reflection/FieldInfo.h"
#include "engine/core/reflection/TypeId.h"

namespace bb {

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
    struct Record {
        std::string name;
        std::vector<FieldInfo> fields;
    };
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
                made->SetType(TypeIdOf<T>());
                return made;
            };
        if constexpr (std::is_default_constructible_v<T>)
            t.create = []() -> std::unique_ptr<Component> {
                auto made = std::make_unique<T>();
                made->SetType(TypeIdOf<T>());
                return made;
            };
        // An inherited hook has the base's member-pointer type.
        t.stepsFrame = !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
        t.stepsAfterFrame = !std::is_same_v<decltype(&T::OnAfterFrame), void (Component::*)()>;
    }
    return t;
}

}  // namespace bb
