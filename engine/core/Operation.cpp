/*
 * Finds an operation by name through the target's registered type and calls it.
 */
#include "engine/core/Operation.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace bb {

bool InvokeOperation(Component& target, std::string_view op, const OpArg& arg) {
    const ComponentType* type = TypeRegistry::Get().Find(target.Type());
    // An unregistered type and an unknown name end in the same error, the former with "?" as the
    // component name.
    const Operation* o = type ? type->FindOperation(op) : nullptr;
    if (!o) {
        EngineLog().Error("no operation '" + std::string(op) + "' on component " +
                          (type && !type->name.empty() ? type->name : std::string("?")) + " of object '" +
                          target.Object().Name() + "'");
        return false;
    }
    // The argument is passed on without comparing it to the declared ArgKind.
    o->call(target, arg);
    return true;
}

}  // namespace bb
