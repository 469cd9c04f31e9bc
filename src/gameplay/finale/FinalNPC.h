#pragma once
#include <vector>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "src/gameplay/effects/EffectLink.h"
#include "src/gameplay/run/LaunchableCharacter.h"

namespace bb {
class Animator;
class RigidBody;
}  // namespace bb

namespace bb::game {

struct GameSettings;
class EventInvoker;

// The big angry character at the end of the lane. The player's punch turns
// it into a ragdoll and launches it along the meter path: straight up by a
// fixed amount, forward by the force the player collected on the run-up.
class FinalNPC : public Component, public LaunchableCharacter {
public:
    static constexpr const char* angryIdle = "angryIdle";

    // Authored. The animator may be left unset: a character's body is built at
    // run time, so the animator found in its tree is taken instead.
    Handle<Animator> npcAnimator;
    // Entry 1 is the launch effect.
    Handle<EventInvoker> FX;

    void OnCreate() override;
    // While enabled it is the run's final character, the one the punch launches.
    void OnEnable() override;
    void OnDisable() override;

    // Fires the launch effect, then goes limp with an impulse of (0, up, forward x force).
    void Fly(float force) override;

    const std::vector<Handle<RigidBody>>& ragdollBodies() const { return ragdollsRb; }

private:
    EffectLink fx_;  // FX, linked in the creation step
    void Init();
    void SwitchRagdoll(bool activate, float ragdollForce);

    const GameSettings* gameSettings = nullptr;
    // Every body of the object and its descendants, the object's own first.
    std::vector<Handle<RigidBody>> ragdollsRb;
};

}  // namespace bb::game
