/*
 * Turns a stored state value into what the animator shows. Callers may set the state at any
 * moment, but it reaches the animator only in the next OnFrame, while direct plays and layer
 * weights act on it at once. Both ways go through one handle, authored or taken from the character
 * body at creation, and do nothing while it yields no animator.
 */
#include "src/gameplay/player/PlayerAnimator.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "src/gameplay/character/CharacterBody.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<PlayerAnimator>("PlayerAnimator")
                            .Field("playerAnimator", &PlayerAnimator::playerAnimator)
                            .Op("PlayAnim", &PlayerAnimator::PlayAnim)
                            .Op("SetEnabledAnimator", &PlayerAnimator::SetEnabledAnimator)
                            .Op("PlayPunchAnimation", &PlayerAnimator::PlayPunchAnimation)
                            .Op("SetPunchingLayer", &PlayerAnimator::SetPunchingLayer)
                            .Done();
}  // namespace

void PlayerAnimator::OnCreate() {
    // The body is built at run time: its animator is taken when none is authored.
    if (const CharacterBody* body = Object().GetComponent<CharacterBody>(); body && playerAnimator.Missing())
        playerAnimator = body->BodyAnimator();
    // The punch layer starts at zero weight, so it adds nothing to the pose until
    // PlayPunchAnimation raises it.
    if (Animator* a = playerAnimator.Get()) a->SetLayerWeight(punchLayer, 0.0f);
}

void PlayerAnimator::OnFrame() {
    Animator* a = playerAnimator.Get();
    if (!a) return;
    // Exactly one is true after each frame; the order is the authored one.
    a->SetBool(idleState, currentAnimState_ == CharacterAnimState::Idle);
    a->SetBool(runState, currentAnimState_ == CharacterAnimState::Running);
    a->SetBool(bumpingStateR, currentAnimState_ == CharacterAnimState::BumpingR);
    a->SetBool(bumpingStateL, currentAnimState_ == CharacterAnimState::BumpingL);
    a->SetBool(customControl, currentAnimState_ == CharacterAnimState::CustomControl);
}

void PlayerAnimator::PlayAnim(std::string stateName) {
    // Without this switch the next OnFrame would still raise the old state's boolean, for instance
    // Running, and could pull the controller out of the state played here.
    currentAnimState_ = CharacterAnimState::CustomControl;
    if (Animator* a = playerAnimator.Get()) a->Play(stateName, 0, 0.0f);
}

void PlayerAnimator::SetEnabledAnimator(bool newStatus) {
    if (Animator* a = playerAnimator.Get()) a->SetEnabled(newStatus);
}

void PlayerAnimator::PlayPunchAnimation() {
    Animator* a = playerAnimator.Get();
    if (!a) return;
    a->Play("Punch", punchLayer, 0.0f);
    // The weight stays at 1 after the punch has played; lowering it again takes a SetPunchingLayer
    // call.
    a->SetLayerWeight(punchLayer, 1.0f);
}

void PlayerAnimator::SetPunchingLayer(float v) {
    if (Animator* a = playerAnimator.Get()) a->SetLayerWeight(punchLayer, v);
}

}  // namespace bb::game
