#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/reflection/FieldInfo.h"
#include "engine/core/reflection/Operation.h"
#include "engine/core/reflection/TypeId.h"

namespace bb {

class Component;
class ReferenceMap;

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

}  // namespace bb
