#pragma once
#include <cstdint>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb::game {

// Drives the player's animator from one small state value: each frame the
// state is mirrored into the controller's five boolean parameters, and the
// controller's transitions do the rest. For the finale it can jump straight
// to a named state and show the punch on layer 1.
class PlayerAnimator : public Component {
public:
    enum class CharacterAnimState : int32_t { Idle = 0, BumpingL = 1, BumpingR = 2, Running = 3, CustomControl = 4 };

    static constexpr const char* idleState = "Idle";
    static constexpr const char* bumpingStateL = "Bumping L";
    static constexpr const char* bumpingStateR = "Bumping R";
    static constexpr const char* runState = "Running";
    static constexpr const char* customControl = "CustomControl";
    // The animation layer that holds the punch.
    static constexpr int punchLayer = 1;

    // The player's animator (authored); the other player components reach it here.
    Handle<Animator> playerAnimator;

    void OnCreate() override;
    void OnFrame() override;

    CharacterAnimState currentAnimState() const { return currentAnimState_; }
    void ChangeAnimState(CharacterAnimState characterAnimState) { currentAnimState_ = characterAnimState; }
    // Custom control, then the animator plays stateName at once.
    void PlayAnim(std::string stateName);
    void SetEnabledAnimator(bool newStatus);
    // Layer 1 plays "Punch" from its start, then shows at full weight.
    void PlayPunchAnimation();
    void SetPunchingLayer(float v);

private:
    CharacterAnimState currentAnimState_ = CharacterAnimState::Idle;
};

}  // namespace bb::game
