#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/objects/Component.h"
#include "engine/core/runtime/Sink.h"

namespace bb::game {

// The coarse phase of the game.
enum class GameStates : int32_t { loading = 0, homeScreen = 1, inGame = 2, gameOver = 3 };

// Name of a state as written to traces and logs ("inGame"); "unknown" outside the enumeration.
const char* GameStateName(GameStates state);

// The single holder of the game's phase and the source of the three phase
// notifications. All operations are class-level; the event lists outlive any
// holder, and each listener adds and removes itself.
class GameStatesManager : public Component {
public:
    using OnGameStateChanged = std::function<void()>;
    using OnGameStateChanged_WithResult = std::function<void(bool _isWin)>;

    GameStates currentState = GameStates::loading;

    void OnCreate() override;
    void OnDestroy() override;

    // The registered holder, or null.
    static GameStatesManager* instance();
    static void ChangeGameState(GameStates _gameStates);
    // Stores the state in the registered holder, then notifies its event synchronously.
    static void ChangeGameState(GameStates _gameStates, bool _result);
    static GameStates GetCurrentState();

    // The phase notifications, to subscribe to; only ChangeGameState announces them.
    static Sink<> onHomeScreen();
    static Sink<> onInGame();
    static Sink<bool> onGameOver();
};

}  // namespace bb::game
