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
// The rooms that announce the run's notifications (named here only as keys' friends).
class GameMechanicHandler;
class LevelEnderSequence;
class MeterBlock;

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
// sinks. Announcing takes a key that only the announcing rooms can make, so
// no listener can announce: the player announces its start, the punch and a
// final small knock; the player and the finale ask for the run's end.
class RunState {
public:
    // Made only by the player (GameMechanicHandler).
    class PlayerKey {
        friend class GameMechanicHandler;
        PlayerKey() {}
    };
    // Made only by the rooms that end a run: the player, and the finale's
    // sequence and meter blocks.
    class EndKey {
        friend class GameMechanicHandler;
        friend class LevelEnderSequence;
        friend class MeterBlock;
        EndKey() {}
    };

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
    // Returns false when nobody listens (no shell to end the run).
    Sink<float, bool> onEndAsked() { return Sink<float, bool>(endAsked_); }
    bool AskEnd(EndKey, float delay, bool win);
    // The player began to run.
    Sink<> onPlayerStarted() { return Sink<>(playerStarted_); }
    void AnnouncePlayerStarted(PlayerKey) { playerStarted_.Notify(); }
    // The player's punch lands, just before the final character flies.
    Sink<> onPunch() { return Sink<>(punch_); }
    void AnnouncePunch(PlayerKey) { punch_.Notify(); }
    // A final small character was knocked and the end force grew.
    Sink<> onFinalSmallKnocked() { return Sink<>(finalSmallKnocked_); }
    void AnnounceFinalSmallKnocked(PlayerKey) { finalSmallKnocked_.Notify(); }

private:
    Handle<Component> finalCharacter_;
    Event<float, bool> endAsked_;
    Event<> playerStarted_;
    Event<> finalSmallKnocked_;
    Event<> punch_;
};

}  // namespace bb::game
