#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/FindRef.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/runtime/Event.h"
#include "engine/core/runtime/Sink.h"
#include "src/gameplay/effects/EffectLink.h"
#include "src/gameplay/run/RunState.h"

namespace bb {
class RigidBody;
class SkinnedMesh;
class VirtualCamera;
class FollowFraming;
class Transform;
}  // namespace bb

namespace bb::game {

struct GameSettings;
class InputManager;
class KnockableCharacter;
class PlayerAnimator;
class PlayerController;
class PointsManager;

// The player's central component, on the root tagged "Player": it writes the
// run's player state, size and end force (RunState), switches the body between
// animation and ragdoll, starts the run, resolves bumps and obstacle hits,
// launches the final character, kills the player and tells the knocked crowd
// about it.
class GameMechanicHandler : public Component {
public:
    // Authored.
    std::vector<Handle<SkinnedMesh>> playerMeshRenderers;
    Handle<PlayerAnimator> playerAnimator;
    Handle<PlayerController> playerController;
    Handle<Component> fxSystem;  // Feedbacks: the player's effect invoker

    // Out of line: the finale's collaborators are only declared here.
    GameMechanicHandler();
    void OnCreate() override;
    void OnFrame() override;

    PlayerState characterState() const { return RunState::Get().playerState; }
    float playerCurrentSize() const { return RunState::Get().playerSize; }
    float currentEndForce() const { return RunState::Get().endForce; }
    // More force for the punch (the finale's timing tap).
    void AddEndForce(float force) { RunState::Get().endForce += force; }
    // The death notification: the knocked crowd turns toward the body part passed.
    Sink<Transform&> onPlayerDie() { return Sink<Transform&>(onPlayerDie_); }
    const std::vector<Handle<RigidBody>>& ragdollBodies() const { return ragdollsRb; }

    void BeginMoving();
    void SetCharacterState(PlayerState newState);
    void CenterForEnd();
    void ProcessFinalPunch();

    // The bump rules.
    void ProcessNPCBump(KnockableCharacter& npc);
    void ProcessObstacleBump();
    bool BiggerThanPlayer(const KnockableCharacter& npc) const;
    // How much farther the camera frames the character that caught the player, and how slowly it goes over.
    static constexpr float kCaughtFarther = 1.15f, kCaughtGlide = 0.35f;

    // Replaces the tuning record loaded at creation (tools and tests).
    void UseSettings(const GameSettings* settings) { gameSettings = settings; }

private:
    void Init();
    void AssignLocalVariables();
    void UpdateCurrentMotion();
    void SwitchRagdoll(bool activate, float ragdollForce);
    void KillPlayer();
    // The camera leaves the player for the character that caught it, a little farther off.
    void HoldCameraOn(SceneObject& character);
    void ApplyScaleChange(float newScale, bool final);
    FollowFraming* CameraFraming();
    // Logs once per run that a collaborator is missing, so a broken scene says so and carries on.
    void ReportMissing(unsigned bit, const char* what);

    EffectLink fx_;  // fxSystem, linked in the creation step
    Handle<VirtualCamera> cVCam;
    Handle<FollowFraming> cVComp;
    const GameSettings* gameSettings = nullptr;
    std::vector<Handle<RigidBody>> ragdollsRb;
    Event<Transform&> onPlayerDie_;
    FindRef<PointsManager> pointsManager;
    FindRef<InputManager> inputManager;
    unsigned reported_ = 0;
};

}  // namespace bb::game
