#include "src/gameplay/crowd/BumpableNPC.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/render/ViewVolume.h"
#include "engine/scene/Blueprint.h"
#include "src/gameplay/character/CharacterBody.h"
#include "src/gameplay/crowd/CrowdActivator.h"
#include "src/gameplay/effects/EffectLink.h"
#include "src/gameplay/player/GameMechanicHandler.h"
#include "src/gameplay/player/PlayerController.h"
#include "src/gameplay/player/PointsManager.h"
#include "src/gameplay/run/RunState.h"
#include "src/shared/GameSettings.h"
#include "src/shared/SettingsSource.h"
#include "src/shared/Tags.h"

namespace bb::game {

namespace {
// The strings are the names under which operations and fields are registered, separate from the
// C++ identifiers. minRangeOverride and xRangeOverride count only while their matching override
// flag is set.
const bool registered = TypeBuilder<BumpableNPC>("BumpableNPC")
                            .Op("UpdateSize", &BumpableNPC::UpdateSize)
                            .Op("RagdollOffScreenAndWait", &BumpableNPC::RagdollOffScreenAndWait)
                            .Op("ProcessObstacleBump", &BumpableNPC::ProcessObstacleBump)
                            .Op("SetAggressorChaser", &BumpableNPC::SetAggressorChaser)
                            .Field("npcMesh", &BumpableNPC::npcMesh)
                            .Field("dangerObject", &BumpableNPC::dangerObject)
                            .Field("inviteObject", &BumpableNPC::inviteObject)
                            .Field("dangerTemplate", &BumpableNPC::dangerTemplate, FieldHint::Template)
                            .Field("inviteTemplate", &BumpableNPC::inviteTemplate, FieldHint::Template)
                            .Field("npcAnimator", &BumpableNPC::npcAnimator)
                            .Field("overrideMinRange", &BumpableNPC::overrideMinRange)
                            .Field("overrideXRange", &BumpableNPC::overrideXRange)
                            .Field("startSizeAddition", &BumpableNPC::startSizeAddition)
                            .Field("minRangeOverride", &BumpableNPC::minRangeOverride)
                            .Field("xRangeOverride", &BumpableNPC::xRangeOverride)
                            .Field("FX", &BumpableNPC::FX)
                            .Field("lastPathNPC", &BumpableNPC::lastPathNPC)
                            .Done();
}  // namespace

void BumpableNPC::OnCreate() {
    (void)registered;
    WearBody();
    Init();
}

void BumpableNPC::WearBody() {
    CharacterBody* body = Object().GetComponent<CharacterBody>();
    if (!body) return;
    if (npcAnimator.Missing()) npcAnimator = body->BodyAnimator();
    if (!body->deferBody) return;
    BodyChanged(body->BuiltBody());
    body->onBodyChanged().Subscribe(this, "BodyChanged", [h = Handle<BumpableNPC>(this)](SceneObject* built) {
        BumpableNPC* self = h.Get();
        if (!self) return;
        if (self->npcAnimator.Missing())
            if (const CharacterBody* b = self->Object().GetComponent<CharacterBody>())
                self->npcAnimator = b->BodyAnimator();
        self->BodyChanged(built);
    });
}

void BumpableNPC::Init() {
    fx_ = EffectLink(FX);
    AssignLocalVariables();
    currentMode_ = lastMode = Mode::Happy;
    gameSettings = SettingsSource::Load();
    ShowMarkers(false, true);  // a new character starts Happy
    FindRagdoll();
    SwitchRagdoll(false, 0, 1);
    currentSize = startSizeAddition + 1;
    UpdateSize();
    SetShape(1, 0);
    RandomizeAnimation();
    DrawChaseSpot();
}

// Rebuilds the list in the order the tree search returns. The other methods leave entry 0 alone
// and treat entries from 1 on as the falling parts, so that order matters. Bodies already being
// destroyed are left out, since an old body can still be in the tree when a new one is searched
// for.
void BumpableNPC::FindRagdoll() {
    ragdollsRb.clear();
    for (RigidBody* rb : Object().ComponentsInTree<RigidBody>())
        if (!rb->Object().Destroying()) ragdollsRb.emplace_back(rb);
    // A body still to be built (far from the player) is checked when it comes.
    if (const CharacterBody* body = Object().GetComponent<CharacterBody>(); body && body->deferBody && !body->HasBody())
        return;
    // This is only logged: the later uses check for missing handles and list size, so the
    // character goes on without a proper fall.
    if (ragdollsRb.size() < 2 || npcAnimator.Missing())
        EngineLog().Error("BumpableNPC on '" + Object().Name() +
                          "': needs an animator and at least two rigid "
                          "bodies (it has " +
                          std::to_string(ragdollsRb.size()) + "); it cannot be knocked properly");
}

// The wanted states are stored even when no marker exists yet, so that BodyChanged can apply them
// to signs made later.
void BumpableNPC::ShowMarkers(bool danger, bool invite) {
    dangerShown_ = danger;
    inviteShown_ = invite;
    if (SceneObject* d = dangerMarker()) d->SetActive(danger);
    if (SceneObject* i = inviteMarker()) i->SetActive(invite);
}

SceneObject* BumpableNPC::dangerMarker() const {
    SceneObject* authored = dangerObject.Get();
    return authored ? authored : madeDanger_.value.Get();
}

SceneObject* BumpableNPC::inviteMarker() const {
    SceneObject* authored = inviteObject.Get();
    return authored ? authored : madeInvite_.value.Get();
}

// Hands the template-made signs to the caller and forgets them here. A caller that wants them to
// survive with a released body must take them before BodyChanged(nullptr), which destroys those
// still held; GiveMarkers passes them to the next character.
BumpableNPC::Markers BumpableNPC::TakeMarkers() {
    Markers m{madeDanger_.value, madeInvite_.value};
    madeDanger_.value = {};
    madeInvite_.value = {};
    return m;
}

void BumpableNPC::GiveMarkers(const Markers& markers) {
    madeDanger_.value = markers.danger;
    madeInvite_.value = markers.invite;
}

void BumpableNPC::DestroyMarkers(const Markers& markers) {
    for (const Handle<SceneObject>& h : {markers.danger, markers.invite})
        if (SceneObject* m = h.Get(); m && !m->Destroying()) m->GetWorld().Destroy(*m);
}

void BumpableNPC::BodyChanged(SceneObject* body) {
    // Markers made from the templates (where none is authored) come and go
    // with the body, and show what the character shows now. They are kept
    // apart from the authored references, which stay as the file has them.
    const auto make = [body](Handle<SceneObject>& made, const Handle<SceneObject>& authored, const std::string& path) {
        if (path.empty() || !authored.Missing()) return;
        // A sign that came along with this body, through GiveMarkers, is kept instead of made
        // twice.
        if (SceneObject* m = made.Get(); m && body && m->IsChildOf(*body) && !m->Destroying()) return;
        made = body ? Handle<SceneObject>(&InstantiateTemplate(path, body)) : Handle<SceneObject>();
    };
    // The body goes on to another character (or away): the signs made for this one go.
    if (!body) DestroyMarkers(TakeMarkers());
    make(madeDanger_.value, dangerObject, dangerTemplate);
    make(madeInvite_.value, inviteObject, inviteTemplate);
    ShowMarkers(dangerShown_, inviteShown_);
    FindRagdoll();
    // A new body stands animated until a knock lets it fall.
    for (size_t i = 1; i < ragdollsRb.size(); ++i) {
        RigidBody* rb = ragdollsRb[i].Get();
        if (rb && rb->Object().Tag() != tags::kRagdollIgnore) rb->SetKinematic(true);
    }
}

// The chase spot is drawn again because its ranges come from the settings; with null settings the
// former spot stays.
void BumpableNPC::UseSettings(const GameSettings* settings) {
    gameSettings = settings;
    DrawChaseSpot();
}

// Picks the character's own place relative to the player, so that chasers with different draws
// spread out. Without settings even the overrides are not applied.
void BumpableNPC::DrawChaseSpot() {
    if (!gameSettings) return;
    Random& r = EngineRandom();
    minimumRange_ =
        overrideMinRange ? minRangeOverride : r.Range(gameSettings->NPCMinimumRange.x, gameSettings->NPCMinimumRange.y);
    chaseXRange_ = overrideXRange ? xRangeOverride : r.Range(gameSettings->NPCXRange.x, gameSettings->NPCXRange.y);
}

void BumpableNPC::OnStart() {
    // The crowd activator builds the bodies of those that come near; with none, everyone needs one.
    if (CharacterBody* body = Object().GetComponent<CharacterBody>();
        body && body->deferBody && !body->HasBody() && !EngineWorld().FindSingle<CrowdActivator>())
        body->Body();
    // The level's points manager may have come after this character was created.
    pointsManager.Reset();
    pointsManager.Get();
}

// Called each frame and on resizing, so that a mesh that appears later is still found. The results
// of the Get calls are dropped; an npcMesh already set is kept.
void BumpableNPC::AssignLocalVariables() {
    pointsManager.Get();
    gameMechanicHandler.Get();
    playerController.Get();
    if (npcMesh.Missing()) npcMesh = Object().ComponentInTree<SkinnedMesh>();
}

void BumpableNPC::SetShape(int index, float weight) {
    if (SkinnedMesh* m = npcMesh.Get()) m->SetBlendShapeWeight(index, weight);
}

void BumpableNPC::Play(const char* state, float normalizedTime) {
    if (Animator* a = npcAnimator.Get()) a->Play(state, 0, normalizedTime);
}

void BumpableNPC::UpdateSize() {
    GetTransform().SetLocalScale(glm::vec3(currentSize));
    AssignLocalVariables();
    // The bulge is all or nothing: size 1 gives weight 0, and 1.1 gives the full 100.
    SetShape(0, currentSize > 1 ? 100.0f : 0.0f);
}

void BumpableNPC::RandomizeAnimation() {
    Random& r = EngineRandom();
    // Relies on the integer Range leaving out its upper bound, as the result is used directly as
    // an index. The random start time keeps neighbours with the same idle out of step.
    const char* idle = idleAnims[size_t(r.Range(0, int32_t(idleAnims.size())))];
    Play(idle, r.Range(0.0f, 0.5f));
}

void BumpableNPC::OnFrame() {
    AssignLocalVariables();
    HandleDangerMarker();
    HandleMantainInPath();
    if (RunState::Get().finale.atEnd && chasing_) {
        chasing_ = false;
        Play(idleLoss);
    }
    if (facing_) FaceAggressor();
    if (chasing_) ChaseAggressor();
}

void BumpableNPC::HandleDangerMarker() {
    const GameMechanicHandler* gm = gameMechanicHandler.Get();
    if (!gm || hitAlready_ || gloating_) return;
    currentMode_ = currentSize <= gm->playerCurrentSize() ? Mode::Happy : Mode::Angry;
    if (currentMode_ == lastMode) return;  // nothing is re-applied while the mode holds
    lastMode = currentMode_;
    const bool angry = currentMode_ == Mode::Angry;
    ShowMarkers(angry, !angry);
    SetShape(1, angry ? 100.0f : 0.0f);
    if (angry)
        Play(angryIdle);
    else
        RandomizeAnimation();
}

void BumpableNPC::HandleMantainInPath() {
    if (!gameSettings) return;
    Transform& t = GetTransform();
    const float limit = gameSettings->pathLimit;
    if (glm::vec3 p = t.LocalPosition(); std::fabs(p.x) >= limit) {
        // With a limit of 3, an x of -3.4 becomes -3.
        p.x = p.x >= 0 ? limit : -limit;
        t.SetLocalPosition(p);
    }
}

void BumpableNPC::FaceAggressor() {
    const SceneObject* target = aggressor_.Get();
    if (!target) return;
    const glm::vec3 own = GetTransform().Position();
    const glm::vec3 at = target->GetTransform().Position();
    // The height difference is dropped so that the character stays upright.
    const glm::vec3 dir(at.x - own.x, 0, at.z - own.z);
    // A zero direction has no facing; the character keeps the one it has.
    if (glm::dot(dir, dir) < 1e-12f) return;
    // The slerp factor of 10 clamps to 1: the turn completes in the frame.
    GetTransform().SetRotation(glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0)));
}

void BumpableNPC::ChaseAggressor() {
    const SceneObject* target = aggressor_.Get();
    if (!target) return;
    stayValueTime = 3;
    const float now = float(EngineClock().Time());
    if (!stayValueCounting) {
        stayValueCounting = true;
        stayValueTimeToChange = now + stayValueTime;
        lastChaseMult = EngineRandom().Range(1.3f, 2.0f);
    }
    float mult = lastChaseMult;
    if (now > stayValueTimeToChange) {
        stayValueCounting = false;
        mult = 0;  // stands for this frame; the next draws a new multiplier
    }
    const PlayerController* pc = playerController.Get();
    const float speed = pc ? pc->currentZSpeed() : 0.0f;
    const float dt = EngineClock().DeltaTime();
    const glm::vec3 tp = target->GetTransform().Position();
    glm::vec3 spot(tp.x + chaseXRange_, 0, tp.z - minimumRange_);
    // The crowd trails out of the picture, behind the main camera, so that it never covers the lane;
    // its spread behind the player becomes its spread behind the camera.
    if (const Camera* cam = mainCamera_.Get())
        spot.z = std::min(spot.z, cam->GetTransform().Position().z - kTrailBehindCamera * minimumRange_);
    Transform& t = GetTransform();
    const glm::vec3 pos = t.Position();
    // While the player runs, one that got up ahead of its place does not walk backwards to it: it
    // jogs on, slower than the player, until its place comes up.
    if (spot.z < pos.z && RunState::Get().playerState == PlayerState::Moving)
        spot.z = pos.z + kFallBackPace * speed * dt;
    const glm::vec3 to = spot - pos;
    const float dist = glm::length(to);
    const float step = mult * speed * dt;
    if (dist <= step || dist == 0.0f)
        t.SetPosition(spot);
    else
        t.SetPosition(pos + to / dist * step);
}

// Switches between animated and falling: the animator and the dynamic bodies must not both move
// the joints, so one goes off as the other goes on. Bodies tagged kRagdollIgnore keep their state.
// The impulse comes last, because a body that is still kinematic would not respond to it.
void BumpableNPC::SwitchRagdoll(bool activate, float ragdollForce, float directionX) {
    // A character far away gets its body when it falls.
    if (CharacterBody* body = Object().GetComponent<CharacterBody>(); activate && body) body->Body();
    if (Animator* a = npcAnimator.Get()) a->SetEnabled(!activate);
    for (size_t i = 1; i < ragdollsRb.size(); ++i) {
        RigidBody* rb = ragdollsRb[i].Get();
        if (rb && rb->Object().Tag() != tags::kRagdollIgnore) rb->SetKinematic(!activate);
    }
    // Only entry 1 is pushed, and the joints drag the rest along. A force of 5 with direction -1
    // gives (-5, 5, 10).
    if (ragdollForce > 0 && ragdollsRb.size() > 1)
        if (RigidBody* rb = ragdollsRb[1].Get())
            rb->AddImpulse(glm::vec3(ragdollForce * directionX, ragdollForce, 2 * ragdollForce));
}

void BumpableNPC::RagdollOffScreenAndWait(float instigatorDir) {
    fx_.Fire("PlayerHit");
    hitAlready_ = true;
    ShowMarkers(dangerShown_, false);
    SwitchRagdoll(true, gameSettings ? gameSettings->NPCRagdollForce : 0, instigatorDir >= 0 ? 1.0f : -1.0f);
    if (!lastPathNPC) offScreenRoutine = StartRoutine(WaitingTime(gameSettings ? gameSettings->NPCRagdollWaitTime : 0));
}

Routine BumpableNPC::WaitingTime(float t) {
    co_await WaitSeconds{t};
    // Cleared first, so that later handlers do not try to stop a routine that is already
    // finishing.
    offScreenRoutine = {};
    BeginFollowPlayer();
}

void BumpableNPC::BeginFollowPlayer() {
    // Must come before Play, as it turns the animator back on.
    SwitchRagdoll(false, 0, 1);
    Play(chase);
    chasing_ = true;
    facing_ = true;
}

void BumpableNPC::KnockedBy(Handle<SceneObject> by, Sink<Transform&> playerDied, float direction) {
    SetAggressorChaser(by);
    playerDied.Unsubscribe(this, "HaltAndLaugh");
    playerDied.Subscribe(this, "HaltAndLaugh", [h = Handle<BumpableNPC>(this)](Transform& player) {
        // A character destroyed with its scene hears nothing.
        if (BumpableNPC* npc = h.Get()) npc->HaltAndLaugh(player);
    });
    RagdollOffScreenAndWait(direction);
}

void BumpableNPC::CaughtPlayer(Transform& player) {
    gloating_ = true;
    chasing_ = false;
    ShowMarkers(false, false);
    aggressor_ = Handle<SceneObject>(&player.Object());
    FaceAggressor();
    Play(cheer);
}

void BumpableNPC::HaltAndLaugh(Transform& player) {
    chasing_ = false;
    Play(idleLoss);
    // Without this, a character still waiting on the ground would get up and start chasing after
    // the player's death.
    if (offScreenRoutine) {
        StopRoutine(offScreenRoutine);
        offScreenRoutine = {};
    }
    aggressor_ = Handle<SceneObject>(&player.Object());
}

bool BumpableNPC::SeenByThePlayer() const {
    const float z = GetTransform().Position().z;
    const Input& input = EngineInput();
    const float aspect = input.ScreenHeight() > 0 ? float(input.ScreenWidth()) / float(input.ScreenHeight()) : 1.0f;
    // The stretch of lane the main camera shows, as the crowd's live window reckons it.
    if (const auto view = ViewVolume::OfMainCamera(aspect)) {
        const glm::vec2 seen = view->Extent(2);
        return z >= seen.x && z <= seen.y;
    }
    // No camera (a tool, a test scene): a stretch about the player.
    const GameMechanicHandler* gm = gameMechanicHandler.Get();
    if (!gm) return false;
    const float ahead = z - gm->GetTransform().Position().z;
    return ahead >= -kSeenBehind && ahead <= kSeenAhead;
}

void BumpableNPC::ProcessObstacleBump() {
    if (dead_) return;
    chasing_ = false;
    facing_ = false;
    if (offScreenRoutine) {
        StopRoutine(offScreenRoutine);
        offScreenRoutine = {};
    }
    dead_ = true;
    SwitchRagdoll(true, gameSettings ? gameSettings->NPCRagdollForceObstacle : 0, 0);
    fx_.Fire("ObstacleHit");
    ShowMarkers(dangerShown_, false);
    // The player scores for what it did or saw: a character it knocked and led
    // into the obstacle, or one that fell where the player's camera shows it.
    if (!hitAlready_ && !SeenByThePlayer()) return;
    if (PointsManager* pm = pointsManager.Get()) pm->ChangePoints(gameSettings ? gameSettings->pointsPerNPCDeath : 0);
}

}  // namespace bb::game
