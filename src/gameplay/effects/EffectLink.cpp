/*
 * Resolves a component reference to its effect player with one cast when the link is made, then
 * sends fires by label or by index through Player(), which gives null once the target is gone.
 */
#include "src/gameplay/effects/EffectLink.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Log.h"
#include "src/utilities/EffectPlayer.h"

namespace bb::game {

EffectLink::EffectLink(const Handle<Component>& target) {
    Component* c = target.Get();
    if (!c) return;
    auto* player = dynamic_cast<EffectPlayer*>(c);
    if (!player) {
        EngineLog().Error("an effect link on '" + c->Object().Name() +
                          "' names a component that plays no effects; nothing will fire");
        return;
    }
    // Both are set together, after the cast succeeds; the early returns leave the player null, so
    // later fires do nothing.
    target_ = target;
    player_ = player;
}

EffectLink EffectLink::FindOn(const SceneObject& object) {
    for (const auto& c : object.Components())
        if (auto* player = dynamic_cast<EffectPlayer*>(c.get())) return EffectLink(Handle<Component>(c.get()), player);
    return {};
}

void EffectLink::Fire(const std::string& label) const {
    if (EffectPlayer* p = Player()) p->PlayLabel(label);
}

void EffectLink::FireEntry(int32_t index) const {
    if (EffectPlayer* p = Player()) p->PlayEntry(index);
}

}  // namespace bb::game
