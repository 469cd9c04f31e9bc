#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/FindRef.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/runtime/Event.h"
#include "engine/core/runtime/Sink.h"

namespace bb {
class RigidBody;
class SkinnedMesh;
class VirtualCamera;
class FollowFraming;
class Transform;
}  // namespace bb

namespace bb::game {

struct GameSettings;
class BumpableNPC;
class FinalNPC;
class LevelEnderSequence;
class SliderLevelValue;
class InputManager;
class LevelStarter;
class PlayerAnimator;
class PlayerController;
class PointsManager;

// The player's central component, on the root tagged "Player": the character
// state, the size and the finale's punch force; it switches the body between
// animation and ragdoll, starts the run, resolves bumps and obstacle hits,
// kills the player and tells the knocked crowd about it.
class GameMechanicHandler : public Component {
public:
    enum class CharacterState : int32_t { Idling = 0, Moving = 1, Ragdolling = 2, Ending = 3, Dead = 4 };

    // Authored.
    std::vector<Handle<SkinnedMesh>> playerMeshRenderers;
    Handle<PlayerAnimator> playerAnimator;
    Handle<PlayerController> playerController;
    Handle<Component> fxSystem;  // Feedbacks: the player's effect invoker

    // Out of line: the finale's collaborators are only declared here.
    GameMechanicHandler();
    void OnCreate() override;
    void OnFrame() override;

    CharacterState characterState() const { return characterState_; }
    float playerCurrentSize() const { return playerCurrentSize_; }
    float currentEndForce() const { return currentEndForce_; }
    // More force for the punch (the finale's timing tap).
    void AddEndForce(float force) { currentEndForce_ += force; }
    // The death notification: the knocked crowd turns toward the body part passed.
    Sink<Transform&> onPlayerDie() { return Sink<Transform&>(onPlayerDie_); }
    const std::vector<Handle<RigidBody>>& ragdollBodies() const { return ragdollsRb; }

    void BeginMoving();
    void SetCharacterState(CharacterState newState);
    void CenterForEnd();
    void ProcessFinalPunch();

    // The bump rules.
    void ProcessNPCBump(BumpableNPC& bumpableNPC);
    void ProcessObstacleBump();
    bool BiggerThanPlayer(const BumpableNPC& bumpableNPC) const;

    // Replaces the tuning record loaded at creation (tools and tests).
    void UseSettings(const GameSettings* settings) { gameSettings = settings; }

private:
    void Init();
    void AssignLocalVariables();
    void UpdateCurrentMotion();
    void SwitchRagdoll(bool activate, float ragdollForce);
    void KillPlayer();
    void ApplyScaleChange(float newScale, bool final);
    FollowFraming* CameraFraming();
    // Logs once per run that a collaborator is missing, so a broken scene says so and carries on.
    void ReportMissing(unsigned bit, const char* what);

    CharacterState characterState_ = CharacterState::Idling;
    float playerCurrentSize_ = 1;
    float currentEndForce_ = 40;
    Handle<VirtualCamera> cVCam;
    Handle<FollowFraming> cVComp;
    const GameSettings* gameSettings = nullptr;
    std::vector<Handle<RigidBody>> ragdollsRb;
    Event<Transform&> onPlayerDie_;
    FindRef<LevelStarter> levelStarter;
    FindRef<PointsManager> pointsManager;
    FindRef<InputManager> inputManager;
    FindRef<FinalNPC> finalNPC;
    FindRef<LevelEnderSequence> enderSequence;
    FindRef<SliderLevelValue> sliderProgress;
    unsigned reported_ = 0;
};

}  // namespace bb::game
