/*
 * Looks the links up in the current engine context on every call.
 */
#include "src/gameplay/finale/GameplayLinks.h"

#include "engine/core/Context.h"

namespace bb::game {

GameplayLinks& GameplayLinks::Get() { return Ctx().Statics<GameplayLinks>(); }

}  // namespace bb::game
