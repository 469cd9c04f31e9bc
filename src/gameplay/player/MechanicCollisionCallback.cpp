/*
 * Passes crowd characters that enter the player's trigger on to ProcessNPCBump. The player's state
 * and the layer are tested first, and only then is the object's tree searched for a
 * KnockableCharacter.
 */
#include "src/gameplay/player/MechanicCollisionCallback.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Log.h"
#include "engine/physics/Collider.h"
#include "src/gameplay/player/GameMechanicHandler.h"
#include "src/gameplay/run/KnockableCharacter.h"
#include "src/shared/GameSettings.h"
#include "src/shared/LayerMask.h"
#include "src/shared/SettingsSource.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<MechanicCollisionCallback>("MechanicCollisionCallback")
                            .Field("playerStateManager", &MechanicCollisionCallback::playerStateManager)
                            .Done();
}

void MechanicCollisionCallback::OnCreate() {
    (void)registered;
    gameSettings = SettingsSource::Load();
}

void MechanicCollisionCallback::OnTriggerEnter(Collider& other) {
    GameMechanicHandler* player = playerStateManager.Get();
    if (!player || !gameSettings) return;
    // ProcessNPCBump does not test for death itself, so without this return a dead player touching
    // a larger character would be killed and counted again.
    if (player->characterState() == PlayerState::Dead) return;
    SceneObject& obj = other.Object();
    if (!LayerInMask(obj.Layer(), gameSettings->npcMask)) return;
    // The layer alone does not prove there is a character, so an object without the component is
    // logged instead of being dropped silently.
    if (KnockableCharacter* npc = obj.ComponentInTree<KnockableCharacter>()) {
        player->ProcessNPCBump(*npc);
    } else {
        EngineLog().Warning("MechanicCollisionCallback: '" + obj.Name() +
                            "' is on a crowd layer but has no BumpableNPC; the contact is ignored");
    }
}

}  // namespace bb::game
