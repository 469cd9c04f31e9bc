#pragma once
#include <cstdint>
#include <string>

#include "engine/core/objects/Handle.h"

namespace bb {
class Component;
class SceneObject;
}  // namespace bb

namespace bb::game {

class EffectPlayer;

// The one way gameplay fires an effect. Gameplay never plays effects itself:
// an owner holds a link to a component that plays labelled effect entries (an
// EffectPlayer: in levels the effect invoker, which the level author fills)
// and fires through it. The link finds the component's player once, when it is
// made (in the owner's creation step, from its authored reference), and checks
// on every fire that the component still lives.
class EffectLink {
public:
    EffectLink() = default;
    // A link to the component target names; logs and links nothing when that
    // component plays no effects.
    explicit EffectLink(const Handle<Component>& target);
    template <class T>
    explicit EffectLink(const Handle<T>& target) : EffectLink(target.template As<Component>()) {}
    // A link to the first component on this object that plays effects, or none.
    static EffectLink FindOn(const SceneObject& object);

    // Fires the first entry with this label; a missing target fires nothing.
    void Fire(const std::string& label) const;
    // Fires the entry at this position; a missing target fires nothing.
    void FireEntry(int32_t index) const;
    bool Missing() const { return target_.Missing(); }

private:
    EffectLink(const Handle<Component>& target, EffectPlayer* player) : target_(target), player_(player) {}
    EffectPlayer* Player() const { return target_ ? player_ : nullptr; }

    Handle<Component> target_;
    EffectPlayer* player_ = nullptr;  // target_'s player, valid while target_ lives
};

}  // namespace bb::game
