/*
 * Compares the player's z with its own each frame until the line is reached, then raises the flag,
 * changes the player's state and stops the input once. The test is by position alone, so no
 * collider takes part.
 */
#include "src/gameplay/finale/LaneEnd.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "src/gameplay/player/GameMechanicHandler.h"
#include "src/gameplay/finale/GameplayLinks.h"
#include "src/gameplay/player/InputManager.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<LaneEnd>("LaneEnd").Done();
}

void LaneEnd::OnFrame() {
    (void)registered;
    if (reached_) return;
    GameMechanicHandler* gm = player_.Get();
    if (!gm || gm->characterState() != GameMechanicHandler::CharacterState::Moving) return;
    // Standing level with the line counts as reached: with the line at z 80, a player at 79.9 runs
    // on and one at 80 stops.
    if (gm->GetTransform().Position().z < GetTransform().Position().z) return;
    reached_ = true;
    GameplayLinks::Get().atEnd = true;
    gm->SetCharacterState(GameMechanicHandler::CharacterState::Ending);
    if (InputManager* in = input_.Get()) in->SetActive(false);
    EngineLog().Info("LaneEnd: the player reached the end of the lane; the run stops here");
}

}  // namespace bb::game
