#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/FindRef.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/NotCopied.h"
#include "engine/core/runtime/Routine.h"
#include "engine/core/runtime/Sink.h"
#include "src/gameplay/effects/EffectLink.h"
#include "src/gameplay/run/KnockableCharacter.h"

namespace bb {
class Animator;
class Camera;
class RigidBody;
class SkinnedMesh;
class Transform;
}  // namespace bb

namespace bb::game {

struct GameSettings;
class GameMechanicHandler;
class PlayerController;
class PointsManager;

// A standing crowd character with a size. Not larger than the player it is
// Happy and can be knocked away; larger it is Angry, shows its danger marker
// and kills the player on contact. A knocked character lies as a ragdoll,
// then gets up and chases the player; it halts when the player dies or
// passes the end line, and an obstacle kills it for good.
class BumpableNPC : public Component, public KnockableCharacter {
public:
    enum class Mode : int32_t { Angry = 0, Happy = 1 };

    static constexpr const char* idle1 = "idle1";
    static constexpr const char* idle2 = "idle2";
    static constexpr const char* idleLoss = "idleLoss";
    static constexpr const char* chase = "chase";
    static constexpr const char* angryIdle = "angryIdle";
    static constexpr const char* cheer = "cheer";

    // References
    Handle<SkinnedMesh> npcMesh;
    Handle<SceneObject> dangerObject;
    // Shown while the character can be knocked (Happy and not yet hit), so
    // that what to bump reads as plainly as what to dodge; optional.
    Handle<SceneObject> inviteObject;
    // Templates of the danger sign and the invite disc, for a character whose
    // body is built late: made under its body when the body comes (and gone
    // with it), while the reference above is unset. A character far from the
    // player draws nothing, so it needs neither.
    std::string dangerTemplate;
    std::string inviteTemplate;
    // Starting Animation
    Handle<Animator> npcAnimator;
    // Overrides
    bool overrideMinRange = false;
    bool overrideXRange = false;
    float startSizeAddition = 0;  // 0..3
    float minRangeOverride = 2;   // 2..5
    float xRangeOverride = 0;
    Handle<Component> FX;  // the effect invoker: "PlayerHit", "ObstacleHit"
    bool lastPathNPC = false;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    float npcSize() const override { return currentSize; }
    bool hitAlready() const override { return hitAlready_; }
    SceneObject& Character() override { return Object(); }
    void KnockedBy(Handle<SceneObject> by, Sink<Transform&> playerDied, float direction) override;
    // The player ran into it and died: it drops its sign, turns to the player and cheers.
    void CaughtPlayer(Transform& player) override;
    bool gloating() const { return gloating_; }
    Mode currentMode() const { return currentMode_; }
    bool chasing() const { return chasing_; }
    bool facing() const { return facing_; }
    bool dead() const { return dead_; }
    float minimumRange() const { return minimumRange_; }
    float chaseXRange() const { return chaseXRange_; }
    const Handle<SceneObject>& aggressor() const { return aggressor_; }

    void UpdateSize();
    // Operations of the type (authored events may call them); KnockedBy runs the last two.
    void RagdollOffScreenAndWait(float instigatorDir);
    void SetAggressorChaser(Handle<SceneObject> chaser) { aggressor_ = chaser; }
    void ProcessObstacleBump();
    // Shows the mood for the player's size now: danger sign, invite disc, face
    // and idle. Runs every frame; the crowd activator calls it for held characters.
    void HandleDangerMarker();
    // Whether the player can see where it stands: within the main camera's view along
    // the lane, or, without a camera, from kSeenBehind behind the player to kSeenAhead ahead.
    // An obstacle's kill scores only when seen, or when the player knocked it there.
    bool SeenByThePlayer() const;
    static constexpr float kSeenAhead = 15.0f, kSeenBehind = 5.0f;
    // A chaser's place behind the main camera, as a share of its drawn distance behind the
    // player; and its pace, as a share of the player's speed, while it waits for its place.
    static constexpr float kTrailBehindCamera = 0.5f, kFallBackPace = 0.5f;

    // Replaces the tuning record (tools and tests); redraws the chase spot.
    void UseSettings(const GameSettings* settings);
    // The danger sign and the invite disc it has now: the authored ones, or
    // those made with its body; null while it has neither.
    SceneObject* dangerMarker() const;
    SceneObject* inviteMarker() const;
    // The character's body was built late (body) or taken away (null): its
    // ragdoll is found again, and its markers are made or dropped.
    void BodyChanged(SceneObject* body);
    // The signs made for its body (none when authored ones are used): taken
    // off a body that goes on to another character, and given to that one,
    // so that they are not made again.
    struct Markers {
        Handle<SceneObject> danger, invite;
    };
    Markers TakeMarkers();
    void GiveMarkers(const Markers& markers);
    // Destroys signs that nobody takes.
    static void DestroyMarkers(const Markers& markers);

private:
    EffectLink fx_;  // FX, linked in the creation step

    void Init();
    // Takes the body's animator, and follows a deferred body as it comes and goes.
    void WearBody();
    void FindRagdoll();
    void AssignLocalVariables();
    void RandomizeAnimation();
    void SwitchRagdoll(bool activate, float ragdollForce, float directionX);
    void HaltAndLaugh(Transform& player);
    Routine WaitingTime(float t);
    void BeginFollowPlayer();
    void HandleMantainInPath();
    void FaceAggressor();
    void ChaseAggressor();
    void DrawChaseSpot();
    void Play(const char* state, float normalizedTime = 0);
    void SetShape(int index, float weight);
    // Shows or hides the danger sign and the invite disc, and remembers it for markers made later.
    void ShowMarkers(bool danger, bool invite);

    float currentSize = 1;
    const GameSettings* gameSettings = nullptr;
    bool hitAlready_ = false;
    std::array<const char*, 2> idleAnims{idle1, idle2};
    std::vector<Handle<RigidBody>> ragdollsRb;
    Handle<SceneObject> aggressor_;
    bool chasing_ = false;
    bool facing_ = false;
    bool dead_ = false;
    bool gloating_ = false;
    float minimumRange_ = 0;
    float chaseXRange_ = 0;
    RoutineHandle offScreenRoutine;
    FindRef<PlayerController> playerController;
    FindRef<GameMechanicHandler> gameMechanicHandler;
    float stayValueTime = 3;
    float stayValueTimeToChange = 0;
    bool stayValueCounting = false;
    float lastChaseMult = 1;
    FindRef<PointsManager> pointsManager;
    FindRef<Camera> mainCamera_{ByTag{"MainCamera"}};
    // The markers made from the templates with the body (a copy makes its own).
    NotCopied<Handle<SceneObject>> madeDanger_, madeInvite_;
    bool dangerShown_ = false;
    bool inviteShown_ = true;
    Mode currentMode_ = Mode::Happy;
    Mode lastMode = Mode::Happy;
};

}  // namespace bb::game
