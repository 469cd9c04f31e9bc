/*
 * Carries the player through a run, from idle to moving and then to death or the final punch.
 * After Init, state changes go through SetCharacterState, which stores the state in RunState and
 * switches the body between animation and physics. Bumps write the new size to RunState first, and
 * ApplyScaleChange then shows it in body shape, scale, speed and camera distance. Collaborators
 * may be absent: the code tests each handle before use and goes on without it.
 */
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
#include "src/gameplay/character/CharacterBody.h"
#include "src/gameplay/effects/EffectLink.h"
#include "src/gameplay/player/GrowthRules.h"
#include "src/gameplay/player/InputManager.h"
#include "src/gameplay/player/PlayerAnimator.h"
#include "src/gameplay/player/PlayerController.h"
#include "src/gameplay/player/PointsManager.h"
#include "src/gameplay/run/KnockableCharacter.h"
#include "src/gameplay/run/LaunchableCharacter.h"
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

// Bits of reported_, one for each thing that can be missing, so each value must stay a distinct
// power of two.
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
    // The body is built at run time: its meshes take the size's shape when none are authored.
    if (const CharacterBody* body = Object().GetComponent<CharacterBody>(); body && playerMeshRenderers.empty())
        if (const SceneObject* built = body->BuiltBody())
            for (SkinnedMesh* m : built->ComponentsInTree<SkinnedMesh>()) playerMeshRenderers.emplace_back(m);
    Init();
}

void GameMechanicHandler::Init() {
    fx_ = EffectLink(fxSystem);
    // The list is rebuilt from the hierarchy, and its order matters: later code picks bodies by
    // index, 1 for the ragdoll impulse and 2 for the death notification.
    ragdollsRb.clear();
    for (RigidBody* rb : Object().ComponentsInTree<RigidBody>()) ragdollsRb.emplace_back(rb);
    gameSettings = SettingsSource::Load();
    RunState& run = RunState::Get();
    run.playerState = PlayerState::Idling;
    run.playerSize = 1;
    // Needs ragdollsRb filled, because Idling makes each listed body kinematic and turns the
    // animator on.
    UpdateCurrentMotion();
    if (PlayerAnimator* a = playerAnimator.Get()) a->ChangeAnimState(PlayerAnimator::CharacterAnimState::Idle);
    run.endForce = 40;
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

// Runs each frame and again before the camera is used, so a camera that went away is replaced. A
// handle that still holds is kept, even if another camera has gone live since.
void GameMechanicHandler::AssignLocalVariables() {
    // The live camera is the camera brain's choice, not a single instance or a tag.
    if (cVCam.Missing()) cVCam = VirtualCamera::Live();
    pointsManager.Get();
    inputManager.Get();
}

void GameMechanicHandler::UpdateCurrentMotion() {
    switch (RunState::Get().playerState) {
        case PlayerState::Idling:
        case PlayerState::Moving:
            SwitchRagdoll(false, 0);
            break;
        case PlayerState::Ragdolling:
            // Without settings the force is 0: the body still goes limp but gets no push.
            SwitchRagdoll(true, gameSettings ? gameSettings->RagdollForce : 0);
            break;
        // Leaves the body as the previous state set it, so a punch thrown while Moving keeps the
        // animator on for the animation that ProcessFinalPunch plays.
        case PlayerState::Ending:
            break;
        case PlayerState::Dead:
            SwitchRagdoll(true, gameSettings ? gameSettings->deadRagdollForce : 0);
            break;
    }
}

// Animation and physics take turns on the same body: activate turns the animator off and frees the
// rigid bodies, and false does the reverse.
void GameMechanicHandler::SwitchRagdoll(bool activate, float ragdollForce) {
    if (PlayerAnimator* a = playerAnimator.Get()) a->SetEnabledAnimator(!activate);
    for (const Handle<RigidBody>& h : ragdollsRb)
        if (RigidBody* rb = h.Get()) rb->SetKinematic(!activate);
    // Comes after the bodies are freed, since a kinematic body does not react to an impulse. Only
    // the second body is pushed, toward -z, and a force of 0 skips the push.
    if (ragdollForce > 0 && ragdollsRb.size() > 1)
        if (RigidBody* rb = ragdollsRb[1].Get()) rb->AddImpulse(glm::vec3(0, 0, -ragdollForce));
}

// The state is stored first because UpdateCurrentMotion reads it back from RunState. Setting the
// same state again repeats its effects, including the ragdoll impulse.
void GameMechanicHandler::SetCharacterState(PlayerState newState) {
    RunState::Get().playerState = newState;
    UpdateCurrentMotion();
}

void GameMechanicHandler::BeginMoving() {
    AssignLocalVariables();
    SetCharacterState(PlayerState::Moving);
    if (PlayerAnimator* a = playerAnimator.Get()) a->ChangeAnimState(PlayerAnimator::CharacterAnimState::Running);
    if (InputManager* in = inputManager.Get())
        in->SetActive(true);
    else
        ReportMissing(kInput, "the InputManager (steering stays off)");
    GameStatesManager::ChangeGameState(GameStates::inGame);
    // Announced last, so listeners find the player already Moving and the game state already
    // changed to inGame.
    RunState::Get().AnnouncePlayerStarted({});
}

// Expects a player that is still alive, as each call counts a death, pushes the ragdoll and asks
// for the end of the run. ProcessObstacleBump tests for this itself; for crowd contacts
// MechanicCollisionCallback does.
void GameMechanicHandler::KillPlayer() {
    ++RunStats::Get().deaths;
    SetCharacterState(PlayerState::Dead);
    fx_.Fire("death");
    if (!onPlayerDie_.Empty()) {
        // The knocked crowd turns toward a body part; without one, toward the player itself.
        RigidBody* part = ragdollsRb.size() > 2 ? ragdollsRb[2].Get() : nullptr;
        onPlayerDie_.Notify(part ? part->GetTransform() : GetTransform());
    }
    AssignLocalVariables();
    if (!RunState::Get().AskEnd({}, gameSettings ? gameSettings->loseScreenDelay : 0, false))
        ReportMissing(kLevelStarter, "the LevelStarter (the run cannot end)");
    if (PointsManager* pm = pointsManager.Get())
        pm->SetCoins(0);
    else
        ReportMissing(kPoints, "the PointsManager");
}

// Replaces the speed that follows from the size with a fixed 8 and slides the player to local x 0.
// A later ApplyScaleChange sets the speed from the size again.
void GameMechanicHandler::CenterForEnd() {
    if (PlayerController* pc = playerController.Get())
        pc->AdjustForwardSpeed(8);
    else
        ReportMissing(kController, "the PlayerController");
    Tweens::MoveLocalX(Object(), 0.0f, 0.3f);
}

void GameMechanicHandler::ProcessFinalPunch() {
    SetCharacterState(PlayerState::Ending);
    // A timing tap still awaited is too late now: the punch takes the force it has.
    RunState::Get().AnnouncePunch({});
    // Half of the collected force is passed on. With the starting 40, two final small characters
    // at 40 each and nothing else added, endForce is 120 and Fly gets 60.
    if (LaunchableCharacter* npc = RunState::Get().FinalCharacter())
        npc->Fly(RunState::Get().endForce * 0.5f);
    else
        ReportMissing(kFinalNPC, "the FinalNPC (the punch launches nothing)");
    if (PlayerAnimator* a = playerAnimator.Get()) a->PlayAnim("Idle");
}

// The same strict comparison as in ProcessNPCBump, so equal sizes give false. The two must change
// together, or callers would be told something other than what a bump does.
bool GameMechanicHandler::BiggerThanPlayer(const KnockableCharacter& npc) const {
    return RunState::Get().playerSize < npc.npcSize();
}

void GameMechanicHandler::ProcessNPCBump(KnockableCharacter& npc) {
    // Tested before anything is counted, so a character that reports an earlier hit brings neither
    // growth nor points, and cannot kill.
    if (npc.hitAlready()) return;
    RunState& run = RunState::Get();
    if (run.playerSize < npc.npcSize()) {  // equal sizes do not kill
        KillPlayer();
        // The one that won stands out: it cheers, and the camera goes over to it until the lose screen.
        npc.CaughtPlayer(GetTransform());
        HoldCameraOn(npc.Character());
        fx_.Fire("caught");
        return;
    }
    if (!gameSettings) return ReportMissing(kSettings, "the settings record");
    fx_.Fire("bump +");
    // GrownSize stops at playerSizeMax, so a bump at full size changes no size but still earns
    // points and a follower.
    run.playerSize = GrowthRules::GrownSize(run.playerSize, *gameSettings);
    SceneObject& character = npc.Character();
    ApplyScaleChange(run.playerSize, character.Tag() == tags::kFinalSmallNPC);
    // Away from the player's side; one exactly in line flies to -x.
    const float d = GetTransform().Position().x < character.GetTransform().Position().x ? 1.0f : -1.0f;
    // With the player at x 1 and the character at x 3, d is 1; with the places swapped it is -1.
    npc.KnockedBy(Handle<SceneObject>(&Object()), onPlayerDie(), d);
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
    RunState& run = RunState::Get();
    // Death by an obstacle leaves the size at playerSizeMin, so without this test the next contact
    // would kill the player and count a death again.
    if (run.playerState == PlayerState::Dead) return;
    if (!gameSettings) return ReportMissing(kSettings, "the settings record");
    // The exact comparison works because ShrunkSize clamps to playerSizeMin itself. With a minimum
    // of 1 and a step of 0.5, size 1.2 would go to 0.7, is clamped to 1, and the next hit kills.
    if (run.playerSize == gameSettings->playerSizeMin) {
        KillPlayer();
        return;
    }
    AssignLocalVariables();
    if (PointsManager* pm = pointsManager.Get())
        pm->ChangePoints(gameSettings->pointsPerObstacle);
    else
        ReportMissing(kPoints, "the PointsManager");
    run.playerSize = GrowthRules::ShrunkSize(run.playerSize, *gameSettings);
    ApplyScaleChange(run.playerSize, false);
    fx_.Fire("bump -");
    ++RunStats::Get().obstacleHits;
}

void GameMechanicHandler::HoldCameraOn(SceneObject& character) {
    AssignLocalVariables();
    VirtualCamera* cam = cVCam.Get();
    if (!cam) return;
    // Framed about its chest when it has a body (it is larger than the player), and glided to.
    SceneObject* aim = &character;
    // Each step may fail: without a CharacterBody, a built body or a chest in it, the camera
    // follows the character's own object.
    if (const CharacterBody* body = character.GetComponent<CharacterBody>())
        if (const SceneObject* built = body->BuiltBody())
            if (SceneObject* chest = built->FindChild("Hips/Spine/Chest")) aim = chest;
    cam->SetFollow(aim);
    if (FollowFraming* f = CameraFraming()) {
        // Scales the current distance, so 10 becomes 11.5. A second call would multiply again, to
        // about 13.2.
        f->cameraDistance *= kCaughtFarther;
        f->damping = kCaughtGlide;
    }
}

// Looks the framing up through the camera and keeps it until its handle goes missing. A camera
// body of another type gives null, so callers must test the result. It does not refresh cVCam
// itself, which is why callers run AssignLocalVariables first.
FollowFraming* GameMechanicHandler::CameraFraming() {
    if (cVComp.Missing())
        if (VirtualCamera* cam = cVCam.Get()) cVComp = dynamic_cast<FollowFraming*>(cam->GetBody());
    return cVComp.Get();
}

// Uses gameSettings without a test, so callers must return early when it is null. The size is only
// shown here; the caller has already stored it in RunState.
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
    // Only a bump into a character tagged kFinalSmallNPC passes true. Obstacles pass false, so
    // shrinking adds no end force. The announcement comes last, when endForce is already raised.
    if (final) {
        RunState::Get().endForce += 40;
        if (PointsManager* pm = pointsManager.Get()) pm->AddMultValue(1);
        RunState::Get().AnnounceFinalSmallKnocked({});
    }
}

}  // namespace bb::game
