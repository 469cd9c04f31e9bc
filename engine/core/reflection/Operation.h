#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/objects/Handle.h"

namespace bb {

class Component;
class SceneObject;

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

// Calls a registered operation by name on a component. Returns false (and
// logs an error) when the type has no such operation.
bool InvokeOperation(Component& target, std::string_view op, const OpArg& arg = {});

}  // namespace bb
