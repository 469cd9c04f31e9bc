#include "src/gameplay/effects/EffectLink.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace bb::game {

namespace {
constexpr const char* kFireOperation = "DoEventLabel";
}

Handle<Component> EffectLink::FindOn(const SceneObject& object) {
    for (const auto& c : object.Components()) {
        const ComponentType* type = TypeRegistry::Get().Find(c->Type());
        if (type && type->FindOperation(kFireOperation)) return Handle<Component>(c.get());
    }
    return {};
}

void EffectLink::Fire(const Handle<Component>& invoker, const std::string& label) {
    if (Component* c = invoker.Get()) InvokeOperation(*c, kFireOperation, OpArg(label));
}

}  // namespace bb::game
