#include "src/gameplay/player/GameMechanicHandler.h"

#include <string>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/FollowFraming.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/Tweens.h"
#include "src/flow/LevelStarter.h"
#include "src/gameplay/crowd/BumpableNPC.h"
#include "src/gameplay/effects/EffectLink.h"
#include "src/gameplay/finale/FinalNPC.h"
#include "src/gameplay/finale/LevelEnderSequence.h"
#include "src/gameplay/finale/SliderLevelValue.h"
#include "src/gameplay/player/GrowthRules.h"
#include "src/gameplay/player/InputManager.h"
#include "src/gameplay/player/PlayerAnimator.h"
#include "src/gameplay/player/PlayerController.h"
#include "src/gameplay/player/PointsManager.h"
#include "src/phase/GameStatesManager.h"
#include "src/shared/GameSettings.h"
#include "src/shared/RunStats.h"
#include "src/shared/SettingsSource.h"
#include "src/shared/Tags.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<GameMechanicHandler>("GameMechanicHandler")
                            .Op("BeginMoving", &GameMechanicHandler::BeginMoving)
                            .Op("CenterForEnd", &GameMechanicHandler::CenterForEnd)
                            .Op("ProcessFinalPunch", &GameMechanicHandler::ProcessFinalPunch)
                            .Op("ProcessObstacleBump", &GameMechanicHandler::ProcessObstacleBump)
                            .Field("playerMeshRenderers", &GameMechanicHandler::playerMeshRenderers)
                            .Field("playerAnimator", &GameMechanicHandler::playerAnimator)
                            .Field("playerController", &GameMechanicHandler::playerController)
                            .Field("fxSystem", &GameMechanicHandler::fxSystem)
                            .Done();

enum Missing : unsigned {
    kBodies = 1,
    kLevelStarter = 2,
    kPoints = 4,
    kController = 8,
    kCamera = 16,
    kInput = 32,
    kSettings = 64,
    kFinalNPC = 128,
};

}  // namespace

GameMechanicHandler::GameMechanicHandler() = default;

void GameMechanicHandler::OnCreate() {
    (void)registered;
    Init();
}

void GameMechanicHandler::Init() {
    ragdollsRb.clear();
    for (RigidBody* rb : Object().ComponentsInTree<RigidBody>()) ragdollsRb.emplace_back(rb);
    gameSettings = SettingsSource::Load();
    characterState_ = CharacterState::Idling;
    playerCurrentSize_ = 1;
    UpdateCurrentMotion();
    if (PlayerAnimator* a = playerAnimator.Get()) a->ChangeAnimState(PlayerAnimator::CharacterAnimState::Idle);
    currentEndForce_ = 40;
    if (ragdollsRb.size() < 3)
        ReportMissing(kBodies,
                      "three rigid bodies in the player's hierarchy (ragdoll impulse on the second, "
                      "death listeners turn to the third)");
}

void GameMechanicHandler::ReportMissing(unsigned bit, const char* what) {
    if (reported_ & bit) return;
    reported_ |= bit;
    EngineLog().Error("GameMechanicHandler on '" + Object().Name() + "': missing " + what +
                      "; the player carries on without it");
}

void GameMechanicHandler::OnFrame() { AssignLocalVariables(); }

void GameMechanicHandler::AssignLocalVariables() {
    // The live camera is the camera brain's choice, not a single instance or a tag.
    if (cVCam.Missing()) cVCam = VirtualCamera::Live();
    pointsManager.Get();
    finalNPC.Get();
    enderSequence.Get();
    inputManager.Get();
    levelStarter.Get();
    sliderProgress.Get();
}

void GameMechanicHandler::UpdateCurrentMotion() {
    switch (characterState_) {
        case CharacterState::Idling:
        case CharacterState::Moving:
            SwitchRagdoll(false, 0);
            break;
        case CharacterState::Ragdolling:
            SwitchRagdoll(true, gameSettings ? gameSettings->RagdollForce : 0);
            break;
        case CharacterState::Ending:
            break;
        case CharacterState::Dead:
            SwitchRagdoll(true, gameSettings ? gameSettings->deadRagdollForce : 0);
            break;
    }
}

void GameMechanicHandler::SwitchRagdoll(bool activate, float ragdollForce) {
    if (PlayerAnimator* a = playerAnimator.Get()) a->SetEnabledAnimator(!activate);
    for (const Handle<RigidBody>& h : ragdollsRb)
        if (RigidBody* rb = h.Get()) rb->SetKinematic(!activate);
    if (ragdollForce > 0 && ragdollsRb.size() > 1)
        if (RigidBody* rb = ragdollsRb[1].Get()) rb->AddImpulse(glm::vec3(0, 0, -ragdollForce));
}

void GameMechanicHandler::SetCharacterState(CharacterState newState) {
    characterState_ = newState;
    UpdateCurrentMotion();
}

void GameMechanicHandler::BeginMoving() {
    AssignLocalVariables();
    SetCharacterState(CharacterState::Moving);
    if (PlayerAnimator* a = playerAnimator.Get()) a->ChangeAnimState(PlayerAnimator::CharacterAnimState::Running);
    if (InputManager* in = inputManager.Get())
        in->SetActive(true);
    else
        ReportMissing(kInput, "the InputManager (steering stays off)");
    GameStatesManager::ChangeGameState(GameStates::inGame);
    if (SliderLevelValue* slider = sliderProgress.Get()) slider->SetAlpha(1.0f);
}

void GameMechanicHandler::KillPlayer() {
    ++RunStats::Get().deaths;
    SetCharacterState(CharacterState::Dead);
    EffectLink::Fire(fxSystem, "death");
    if (!onPlayerDie_.Empty()) {
        // The knocked crowd turns toward a body part; without one, toward the player itself.
        RigidBody* part = ragdollsRb.size() > 2 ? ragdollsRb[2].Get() : nullptr;
        onPlayerDie_.Notify(part ? part->GetTransform() : GetTransform());
    }
    AssignLocalVariables();
    if (LevelStarter* ls = levelStarter.Get())
        ls->EndGame(gameSettings ? gameSettings->loseScreenDelay : 0, false);
    else
        ReportMissing(kLevelStarter, "the LevelStarter (the run cannot end)");
    if (PointsManager* pm = pointsManager.Get())
        pm->SetCoins(0);
    else
        ReportMissing(kPoints, "the PointsManager");
}

void GameMechanicHandler::CenterForEnd() {
    if (PlayerController* pc = playerController.Get())
        pc->AdjustForwardSpeed(8);
    else
        ReportMissing(kController, "the PlayerController");
    Tweens::MoveLocalX(Object(), 0.0f, 0.3f);
}

void GameMechanicHandler::ProcessFinalPunch() {
    SetCharacterState(CharacterState::Ending);
    // A timing tap still awaited is too late now: the punch takes the force it has.
    if (LevelEnderSequence* ender = enderSequence.Get()) ender->CloseTiming();
    if (FinalNPC* npc = finalNPC.Get())
        npc->Fly(currentEndForce_ * 0.5f);
    else
        ReportMissing(kFinalNPC, "the FinalNPC (the punch launches nothing)");
    if (PlayerAnimator* a = playerAnimator.Get()) a->PlayAnim("Idle");
}

bool GameMechanicHandler::BiggerThanPlayer(const BumpableNPC& bumpableNPC) const {
    return playerCurrentSize_ < bumpableNPC.npcSize();
}

void GameMechanicHandler::ProcessNPCBump(BumpableNPC& npc) {
    if (npc.hitAlready()) return;
    if (playerCurrentSize_ < npc.npcSize()) {  // equal sizes do not kill
        KillPlayer();
        return;
    }
    if (!gameSettings) return ReportMissing(kSettings, "the settings record");
    EffectLink::Fire(fxSystem, "bump +");
    playerCurrentSize_ = GrowthRules::GrownSize(playerCurrentSize_, *gameSettings);
    ApplyScaleChange(playerCurrentSize_, npc.Object().Tag() == tags::kFinalSmallNPC);
    npc.SetAggressorChaser(Handle<SceneObject>(&Object()));
    npc.SubscribeLoseEvent(*this);
    // Away from the player's side; one exactly in line flies to -x.
    const float d = GetTransform().Position().x < npc.GetTransform().Position().x ? 1.0f : -1.0f;
    npc.RagdollOffScreenAndWait(d);
    ++RunStats::Get().bumps;
    AssignLocalVariables();
    if (PointsManager* pm = pointsManager.Get()) {
        pm->ChangePoints(gameSettings->pointsPerBump);
        pm->AddFollowers(1);
    } else {
        ReportMissing(kPoints, "the PointsManager");
    }
}

void GameMechanicHandler::ProcessObstacleBump() {
    if (characterState_ == CharacterState::Dead) return;
    if (!gameSettings) return ReportMissing(kSettings, "the settings record");
    if (playerCurrentSize_ == gameSettings->playerSizeMin) {
        KillPlayer();
        return;
    }
    AssignLocalVariables();
    if (PointsManager* pm = pointsManager.Get())
        pm->ChangePoints(gameSettings->pointsPerObstacle);
    else
        ReportMissing(kPoints, "the PointsManager");
    playerCurrentSize_ = GrowthRules::ShrunkSize(playerCurrentSize_, *gameSettings);
    ApplyScaleChange(playerCurrentSize_, false);
    EffectLink::Fire(fxSystem, "bump -");
    ++RunStats::Get().obstacleHits;
}

FollowFraming* GameMechanicHandler::CameraFraming() {
    if (cVComp.Missing())
        if (VirtualCamera* cam = cVCam.Get()) cVComp = dynamic_cast<FollowFraming*>(cam->GetBody());
    return cVComp.Get();
}

void GameMechanicHandler::ApplyScaleChange(float newScale, bool final) {
    const GameSettings& s = *gameSettings;
    const float w = GrowthRules::BodyShapeWeight(newScale, s);
    for (const Handle<SkinnedMesh>& h : playerMeshRenderers)
        if (SkinnedMesh* m = h.Get()) m->SetBlendShapeWeight(0, w);
    GetTransform().SetLocalScale(glm::vec3(newScale));
    if (PlayerController* pc = playerController.Get())
        pc->AdjustForwardSpeed(GrowthRules::ForwardSpeed(newScale, s));
    else
        ReportMissing(kController, "the PlayerController");
    AssignLocalVariables();
    if (FollowFraming* f = CameraFraming())
        f->cameraDistance = GrowthRules::CameraDistance(newScale, s);
    else
        ReportMissing(kCamera, "a live virtual camera with a follow framing (the camera distance stays)");
    if (final) {
        currentEndForce_ += 40;
        if (PointsManager* pm = pointsManager.Get()) pm->AddMultValue(1);
        if (LevelEnderSequence* ender = enderSequence.Get()) ender->IteratePunchDisplay();
    }
}

}  // namespace bb::game
