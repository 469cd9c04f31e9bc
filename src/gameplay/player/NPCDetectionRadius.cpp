/*
 * Keeps a list of the crowd colliders inside the trigger and uses it to choose between running and
 * bumping to one side. Enter and exit events edit the list; OnFrame cleans it and then reads it.
 * The animation is touched only while the player is Moving and the finale has not begun.
 */
#include "src/gameplay/player/NPCDetectionRadius.h"

#include <algorithm>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "src/gameplay/player/GameMechanicHandler.h"
#include "src/gameplay/player/PlayerAnimator.h"
#include "src/gameplay/run/RunState.h"
#include "src/shared/GameSettings.h"
#include "src/shared/LayerMask.h"
#include "src/shared/SettingsSource.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<NPCDetectionRadius>("NPCDetectionRadius")
                            .Field("playerAnimator", &NPCDetectionRadius::playerAnimator)
                            .Done();
using AnimState = PlayerAnimator::CharacterAnimState;
}  // namespace

void NPCDetectionRadius::OnCreate() {
    (void)registered;
    UseSettings(SettingsSource::Load());
}

void NPCDetectionRadius::UseSettings(const GameSettings* settings) {
    gameSettings = settings;
    if (!gameSettings) return;
    // Replacing the settings resizes the trigger at once, while null settings leave the old
    // radius.
    if (SphereCollider* sphere = Object().GetComponent<SphereCollider>())
        sphere->SetRadius(gameSettings->bumpAnimationPlayRadius);
}

void NPCDetectionRadius::OnTriggerEnter(Collider& other) {
    const Handle<Collider> h(&other);
    // Each collider is listed once, so the single erase on exit removes it fully.
    if (std::find(currentCollisions_.begin(), currentCollisions_.end(), h) != currentCollisions_.end()) return;
    if (gameSettings && LayerInMask(other.Object().Layer(), gameSettings->npcMask)) currentCollisions_.push_back(h);
}

void NPCDetectionRadius::OnTriggerExit(Collider& other) {
    // No layer test is needed here: a collider that was not listed is simply not found.
    const auto it = std::find(currentCollisions_.begin(), currentCollisions_.end(), Handle<Collider>(&other));
    if (it != currentCollisions_.end()) currentCollisions_.erase(it);
}

// A collider that was destroyed, switched off or deactivated while inside
// sends no exit; it no longer stands near the player, so it leaves the list.
void NPCDetectionRadius::DropStaleEntries() {
    std::erase_if(currentCollisions_, [](const Handle<Collider>& h) {
        const Collider* c = h.Get();
        return !c || !c->ActiveAndEnabled();
    });
}

// The list must not be empty, since front() on an empty vector is undefined; OnFrame tests that
// first. The collider listed longest decides the side, and an equal x gives false, which plays
// BumpingL.
bool NPCDetectionRadius::rightOfPlayer() const {
    const PlayerAnimator* a = playerAnimator.Get();
    const Collider* first = currentCollisions_.front().Get();
    return a && first && first->GetTransform().Position().x > a->GetTransform().Position().x;
}

void NPCDetectionRadius::OnFrame() {
    // Comes before the early returns, so the list is also cleaned while the player is not moving,
    // and before the empty test, so a collider that is gone cannot hold the bump animation.
    DropStaleEntries();
    const GameMechanicHandler* gm = gameMechanicHandler.Get();
    if (RunState::Get().finale.endBegan || !gm || gm->characterState() != PlayerState::Moving) return;
    PlayerAnimator* a = playerAnimator.Get();
    if (!a) return;
    if (!currentCollisions_.empty())
        a->ChangeAnimState(rightOfPlayer() ? AnimState::BumpingR : AnimState::BumpingL);
    else
        a->ChangeAnimState(AnimState::Running);
}

}  // namespace bb::game
