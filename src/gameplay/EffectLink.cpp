/*
 * Finds an object's EventInvoker by type name and fires a label on it by operation name, so this
 * code needs no EventInvoker header.
 */
#include "src/gameplay/EffectLink.h"

#include "engine/core/ComponentType.h"
#include "engine/core/SceneObject.h"

namespace bb::game {

namespace {
constexpr const char* kInvokerType = "EventInvoker";
}

Handle<Component> EffectLink::FindOn(const SceneObject& object) {
    // The first match wins; an object being destroyed yields an empty handle, which Fire ignores.
    for (const auto& c : object.Components())
        if (c->TypeName() == kInvokerType && !object.Destroying()) return Handle<Component>(c.get());
    return {};
}

void EffectLink::Fire(const Handle<Component>& invoker, const std::string& label) {
    if (Component* c = invoker.Get()) InvokeOperation(*c, "DoEventLabel", OpArg(label));
}

}  // namespace bb::game
