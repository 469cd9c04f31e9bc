#pragma once
#include <cstdint>

#include "engine/core/objects/Handle.h"
#include "engine/core/runtime/Event.h"
#include "engine/core/runtime/Sink.h"

namespace bb {
class Component;
}  // namespace bb

namespace bb::game {

class LaunchableCharacter;

// The player's character state.
enum class PlayerState : int32_t { Idling = 0, Moving = 1, Ragdolling = 2, Ending = 3, Dead = 4 };

// The finale's switches; false at program start.
struct FinaleFlags {
    bool atEnd = false;     // the player passed the end line: chasers halt
    bool endBegan = false;  // the punch zone took over: the bump animation stops following the crowd
    bool ended = false;     // a final character has landed on a meter block; never cleared
};

// The result of the run in play, once something has decided it.
struct RunDecision {
    bool decided = false;
    bool win = false;
};

// What one run shares between the gameplay rooms, kept in the engine context:
// the player's size, state and end force (the player writes them), the
// finale's flags (the finale writes them), the final character the punch
// launches, and the run's notifications. Listeners subscribe through the
// sinks; each notification is announced by the one room named beside it.
class RunState {
public:
    static RunState& Get();

    float playerSize = 1;
    PlayerState playerState = PlayerState::Idling;
    float endForce = 40;
    FinaleFlags finale;
    // Cleared when a level starts (the shell's LevelStarter).
    RunDecision decision;

    // Records that the run's result is known (the final character landed, or an
    // end was asked for): from here on nothing may undo it, and a later end of
    // the other result (a fall into the water after the landing) is ignored.
    void Decide(bool win);
    // Whether the run's result is known: a landing, a death or an end asked for.
    // Pausing and restarting are refused from then on, until the next run starts.
    bool RunDecided() const { return decision.decided; }

    // The final character on the lane: it registers itself while it is enabled.
    LaunchableCharacter* FinalCharacter() const;
    void SetFinalCharacter(Component& character);
    void ClearFinalCharacter(const Component& character);

    // Gameplay asks the shell to end the run after this delay, won or lost (the player, the finale).
    Sink<float, bool> onEndAsked() { return Sink<float, bool>(endAsked_); }
    bool AskEnd(float delay, bool win);
    // The player began to run (the player).
    Sink<> onPlayerStarted() { return Sink<>(playerStarted_); }
    void AnnouncePlayerStarted() { playerStarted_.Notify(); }
    // The player's punch lands, just before the final character flies (the player).
    Sink<> onPunch() { return Sink<>(punch_); }
    void AnnouncePunch() { punch_.Notify(); }
    // A final small character was knocked and the end force grew (the player).
    Sink<> onFinalSmallKnocked() { return Sink<>(finalSmallKnocked_); }
    void AnnounceFinalSmallKnocked() { finalSmallKnocked_.Notify(); }

private:
    Handle<Component> finalCharacter_;
    Event<float, bool> endAsked_;
    Event<> playerStarted_;
    Event<> finalSmallKnocked_;
    Event<> punch_;
};

}  // namespace bb::game
