/*
 * Runs an operation by name, going from the target's type id to its ComponentType and the matching
 * entry.
 */
#include "engine/core/reflection/Operation.h"

#include "engine/core/objects/Component.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/ComponentType.h"
#include "engine/core/reflection/TypeRegistry.h"
#include "engine/core/runtime/Log.h"

namespace bb {

bool InvokeOperation(Component& target, std::string_view op, const OpArg& arg) {
    const ComponentType* type = TypeRegistry::Get().Find(target.Type());
    const Operation* o = type ? type->FindOperation(op) : nullptr;
    if (!o) {
        EngineLog().Error("no operation '" + std::string(op) + "' on component " +
                          (type && !type->name.empty() ? type->name : std::string("?")) + " of object '" +
                          target.Object().Name() + "'");
        return false;
    }
    // The argument's kind is not checked here: a TypeBuilder operation taking a float receives 0
    // when given an int32_t, and the result is still true.
    o->call(target, arg);
    return true;
}

}  // namespace bb
