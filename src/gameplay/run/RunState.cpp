/*
 * Gives access to the one run record in the engine context and guards its writes: the first
 * decision stands, and clearing works only for the character currently registered.
 */
#include "src/gameplay/run/RunState.h"

#include "engine/core/objects/Component.h"
#include "engine/core/runtime/Context.h"
#include "src/gameplay/run/LaunchableCharacter.h"

namespace bb::game {

RunState& RunState::Get() { return Ctx().Statics<RunState>(); }

LaunchableCharacter* RunState::FinalCharacter() const {
    // Cast across from Component, so a registered component without the interface reads as null,
    // just like an empty handle.
    return dynamic_cast<LaunchableCharacter*>(finalCharacter_.Get());
}

void RunState::SetFinalCharacter(Component& character) { finalCharacter_ = Handle<Component>(&character); }

void RunState::ClearFinalCharacter(const Component& character) {
    if (finalCharacter_.Get() == &character) finalCharacter_.Reset();
}

void RunState::Decide(bool win) {
    if (decision.decided) return;
    decision.decided = true;
    decision.win = win;
}

bool RunState::AskEnd(EndKey, float delay, bool win) {
    // The result is not recorded here; Decide is a separate call.
    if (endAsked_.Empty()) return false;
    endAsked_.Notify(delay, win);
    return true;
}

}  // namespace bb::game
