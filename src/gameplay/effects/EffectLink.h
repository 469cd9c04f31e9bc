#pragma once
#include <string>

#include "engine/core/objects/Handle.h"

namespace bb {
class Component;
class SceneObject;
}  // namespace bb

namespace bb::game {

// Gameplay never plays effects itself: it fires the labelled entries of an
// effect invoker, which the level author fills. The invoker is reached by its
// registered operation, so the rules hold whatever the invoker does.
struct EffectLink {
    EffectLink() = delete;
    // The first component on this object that fires labelled effects, or a missing handle.
    static Handle<Component> FindOn(const SceneObject& object);
    // Fires the first entry with this label; a missing invoker fires nothing.
    static void Fire(const Handle<Component>& invoker, const std::string& label);
};

}  // namespace bb::game
