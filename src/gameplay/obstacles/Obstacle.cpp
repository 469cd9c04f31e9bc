/*
 * Sorts a contact by the victim's layer and passes it to the bump handler found in the victim's
 * tree, so the player or the crowd character decides what the hit does. Contacts on other layers,
 * or without settings, do nothing.
 */
#include "src/gameplay/obstacles/Obstacle.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "src/gameplay/crowd/BumpableNPC.h"
#include "src/gameplay/player/GameMechanicHandler.h"
#include "src/shared/GameSettings.h"
#include "src/shared/LayerMask.h"
#include "src/shared/SettingsSource.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<Obstacle>("Obstacle").Done();
}

void Obstacle::OnCreate() {
    (void)registered;
    gameSettings = SettingsSource::Load();
}

bool Obstacle::IsInLayerMask(const SceneObject& obj, int32_t maskValue) { return LayerInMask(obj.Layer(), maskValue); }

void Obstacle::Collided(SceneObject& victim) {
    if (!gameSettings) return;
    // A layer in both masks counts as the player's.
    if (IsInLayerMask(victim, gameSettings->playerMask)) {
        if (auto* gm = victim.ComponentInTree<GameMechanicHandler>()) gm->ProcessObstacleBump();
        // Returns even when no handler was found, so a layer in both masks is not tried again as a
        // crowd character.
        return;
    }
    if (IsInLayerMask(victim, gameSettings->npcMask))
        if (auto* npc = victim.ComponentInTree<BumpableNPC>()) npc->ProcessObstacleBump();
}

}  // namespace bb::game
