/*
 * Keeps the current phase on a registered component and the listener lists in the engine context.
 * The component registers itself on creation; from then on a state change stores the new phase,
 * traces it if tracing is on, and calls the matching listeners before it returns. Without a
 * registered holder, changes are dropped and queries answer loading, each with an error in the
 * log.
 */
#include "src/phase/GameStatesManager.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/Trace.h"

namespace bb::game {

namespace {
// Class-level state, kept in the engine context so that tests start clean.
struct GameStatesStatics {
    Handle<GameStatesManager> instance;
    Event<> onHomeScreen;
    Event<> onInGame;
    Event<bool> onGameOver;
};
GameStatesStatics& Statics() { return Ctx().Statics<GameStatesStatics>(); }

const bool registered = TypeBuilder<GameStatesManager>("GameStatesManager").Done();
}  // namespace

const char* GameStateName(GameStates state) {
    switch (state) {
        case GameStates::loading:
            return "loading";
        case GameStates::homeScreen:
            return "homeScreen";
        case GameStates::inGame:
            return "inGame";
        case GameStates::gameOver:
            return "gameOver";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new state lacks a name.
    return "unknown";
}

void GameStatesManager::OnCreate() {
    (void)registered;
    Statics().instance = this;
}

void GameStatesManager::OnDestroy() { Statics().instance.Reset(); }

GameStatesManager* GameStatesManager::instance() { return Statics().instance.Get(); }

// The shorthand passes false, so a game over announced this way counts as a loss; a win needs the
// two-argument form.
void GameStatesManager::ChangeGameState(GameStates _gameStates) { ChangeGameState(_gameStates, false); }

void GameStatesManager::ChangeGameState(GameStates _gameStates, bool _result) {
    GameStatesManager* holder = instance();
    if (!holder) {
        EngineLog().Error(std::string("GameStatesManager: no holder registered; state change to ") +
                          GameStateName(_gameStates) + " ignored");
        return;
    }
    // Stored before any listener runs, so a listener asking for the state sees the new one.
    holder->currentState = _gameStates;
    // Traced before the listeners run, so if one of them changes the state again, the trace still
    // lists the changes in the order they were made.
    if (EngineTrace().Enabled())
        EngineTrace().Write("state", {{"state", GameStateName(_gameStates)}, {"result", _result}});
    switch (_gameStates) {
        case GameStates::homeScreen:
            Statics().onHomeScreen.Notify();
            break;
        case GameStates::inGame:
            Statics().onInGame.Notify();
            break;
        case GameStates::gameOver:
            Statics().onGameOver.Notify(_result);
            break;
        // Loading has no event: it is stored and traced, but no listener is told.
        default:
            break;
    }
}

GameStates GameStatesManager::GetCurrentState() {
    GameStatesManager* holder = instance();
    if (!holder) {
        EngineLog().Error("GameStatesManager: no holder registered; state query answered with loading");
        return GameStates::loading;
    }
    return holder->currentState;
}

Sink<> GameStatesManager::onHomeScreen() { return Sink<>(Statics().onHomeScreen); }
Sink<> GameStatesManager::onInGame() { return Sink<>(Statics().onInGame); }
Sink<bool> GameStatesManager::onGameOver() { return Sink<bool>(Statics().onGameOver); }

}  // namespace bb::game
