/*
 * Holds the final character upright as a kinematic body under its animator, then hands it to
 * physics for the launch. Init gathers the bodies and the animator and sets the standing state,
 * which Fly later reverses through the same SwitchRagdoll. Init has to run before Fly, since it
 * fills the list of bodies and links the effect.
 */
#include "src/gameplay/finale/FinalNPC.h"

#include "engine/animation/Animator.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/Trace.h"
#include "engine/physics/RigidBody.h"
#include "src/gameplay/run/RunState.h"
#include "src/shared/GameSettings.h"
#include "src/shared/SettingsSource.h"
#include "src/shared/Tags.h"
#include "src/utilities/EventInvoker.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<FinalNPC>("FinalNPC")
                            .Field("npcAnimator", &FinalNPC::npcAnimator)
                            .Field("FX", &FinalNPC::FX)
                            .Op("Fly", &FinalNPC::Fly)
                            .Done();
}  // namespace

void FinalNPC::OnCreate() {
    (void)registered;
    Init();
}

void FinalNPC::OnEnable() { RunState::Get().SetFinalCharacter(*this); }

void FinalNPC::OnDisable() { RunState::Get().ClearFinalCharacter(*this); }

void FinalNPC::Init() {
    fx_ = EffectLink(FX);
    gameSettings = SettingsSource::Load();
    ragdollsRb.clear();
    for (RigidBody* rb : Object().ComponentsInTree<RigidBody>()) ragdollsRb.emplace_back(rb);
    // Index 0 is never switched or pushed, so with a single body there is nothing to launch; the
    // character still stands and plays its idle.
    if (ragdollsRb.size() < 2)
        EngineLog().Error("FinalNPC on '" + Object().Name() +
                          "': needs at least two rigid bodies (the second takes the launch); it cannot fly");
    if (npcAnimator.Missing()) npcAnimator = Object().ComponentInTree<Animator>();
    // A force of 0 sets the standing state without any impulse.
    SwitchRagdoll(false, 0);
    if (Animator* a = npcAnimator.Get()) a->Play(angryIdle);
}

void FinalNPC::Fly(float force) {
    if (EngineTrace().Enabled()) EngineTrace().Write("finale", {{"op", "Fly"}, {"force", force}});
    // The launch effect plays while the body still stands.
    fx_.FireEntry(1);
    SwitchRagdoll(true, force);
}

void FinalNPC::SwitchRagdoll(bool activate, float ragdollForce) {
    if (Animator* a = npcAnimator.Get()) a->SetEnabled(!activate);
    // The first body anchors the character where it stood; it keeps its authored setting.
    for (size_t i = 1; i < ragdollsRb.size(); ++i) {
        RigidBody* rb = ragdollsRb[i].Get();
        if (!rb || rb->Object().Tag() == tags::kRagdollIgnore) continue;
        rb->SetKinematic(!activate);
    }
    // The bodies were freed just above, because a kinematic body does not respond to an impulse.
    // Doubling the force doubles the z part and leaves the y part unchanged.
    if (ragdollForce > 0 && gameSettings && ragdollsRb.size() > 1)
        if (RigidBody* rb = ragdollsRb[1].Get())
            rb->AddImpulse(
                {0.0f, gameSettings->finalNPCUpwardForceMult, gameSettings->finalNPCForwardForceMult * ragdollForce});
}

}  // namespace bb::game
