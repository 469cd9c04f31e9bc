/*
 * Checks the game's current state and the events sent when it changes. The state lives in a
 * GameStatesManager component, the registered holder, while the static calls reach it from
 * anywhere. ChangeGameState stores the new state first and then notifies that state's listeners.
 * The listener lists are separate from the holder, so they carry on when it is destroyed or
 * replaced.
 */
#include <gtest/gtest.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "src/phase/GameStatesManager.h"

namespace bb::game {
namespace {

class GameStates_ : public ::testing::Test {
protected:
    void SetUp() override { holder = &Ctx().world.CreateObject("states").AddComponent<GameStatesManager>(); }
    GameStatesManager* holder = nullptr;
    std::vector<std::string> calls;
    // The addresses of these two serve as subscriber identities; their values are never used.
    int a = 0, b = 0;
};

TEST_F(GameStates_, FreshHolderIsLoadingAndEachStateNotifiesOnlyItsEvent) {
    EXPECT_EQ(GameStatesManager::GetCurrentState(), GameStates::loading);
    GameStatesManager::onHomeScreen().Subscribe(&a, "Home", [&] { calls.push_back("home"); });
    GameStatesManager::onInGame().Subscribe(&a, "InGame", [&] {
        // Reading the state inside the listener proves that it was stored before the notification.
        calls.push_back(std::string("inGame sees ") + GameStateName(GameStatesManager::GetCurrentState()));
    });
    GameStatesManager::onGameOver().Subscribe(&a, "Over", [&](bool win) { calls.push_back(win ? "won" : "lost"); });
    GameStatesManager::ChangeGameState(GameStates::homeScreen);
    GameStatesManager::ChangeGameState(GameStates::inGame);
    // Setting the same state again is not filtered out, so the listener is called a second time.
    GameStatesManager::ChangeGameState(GameStates::inGame);
    GameStatesManager::ChangeGameState(GameStates::gameOver);  // no result: lost
    GameStatesManager::ChangeGameState(GameStates::gameOver, true);
    GameStatesManager::ChangeGameState(GameStates::loading);  // stored, nobody told
    GameStatesManager::ChangeGameState(GameStates(7));        // outside the enumeration
    EXPECT_EQ(calls, (std::vector<std::string>{"home", "inGame sees inGame", "inGame sees inGame", "lost", "won"}));
    EXPECT_EQ(int(GameStatesManager::GetCurrentState()), 7);
}

// Subscribing B twice under the same owner and name makes two entries, and one Unsubscribe drops
// one. During the first change A removes a B, yet both still run. The second change finds A and
// one B.
TEST_F(GameStates_, ListenersRunInOrderPerEntryAndUnsubscribeMidNotificationWaits) {
    GameStatesManager::onInGame().Subscribe(&a, "A", [&] {
        calls.push_back("A");
        GameStatesManager::onInGame().Unsubscribe(&b, "B");
    });
    GameStatesManager::onInGame().Subscribe(&b, "B", [&] { calls.push_back("B"); });
    GameStatesManager::onInGame().Subscribe(&b, "B", [&] { calls.push_back("B"); });
    GameStatesManager::ChangeGameState(GameStates::inGame);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "B"}));
    calls.clear();
    GameStatesManager::ChangeGameState(GameStates::inGame);  // one B entry is gone now
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
}

TEST_F(GameStates_, WithoutAHolderNothingIsStoredAndTheErrorIsReported) {
    int heard = 0;
    GameStatesManager::onInGame().Subscribe(&a, "A", [&] { ++heard; });
    Ctx().world.Destroy(holder->Object());
    // Destroy only marks the object. The flush removes it, and with it the registered holder.
    Ctx().world.FlushDestroyed();
    // The capture must exist before the calls whose errors it counts.
    LogCapture log;
    GameStatesManager::ChangeGameState(GameStates::inGame);
    // Without a holder the query falls back to loading.
    EXPECT_EQ(GameStatesManager::GetCurrentState(), GameStates::loading);
    EXPECT_EQ(heard, 0);
    // Two errors come from the pair of calls above, the change and the query.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    // The lists outlive the holder: a new one notifies the same listeners.
    Ctx().world.CreateObject("states2").AddComponent<GameStatesManager>();
    GameStatesManager::ChangeGameState(GameStates::inGame);
    EXPECT_EQ(heard, 1);
}

TEST_F(GameStates_, ANewerHolderReplacesTheRegisteredOne) {
    auto& second = Ctx().world.CreateObject("states2").AddComponent<GameStatesManager>();
    EXPECT_EQ(GameStatesManager::instance(), &second);
    GameStatesManager::ChangeGameState(GameStates::homeScreen);
    // The first holder is still alive but no longer addressed, so it keeps the state it was
    // created with.
    EXPECT_EQ(holder->currentState, GameStates::loading);
    EXPECT_EQ(second.currentState, GameStates::homeScreen);
}

}  // namespace
}  // namespace bb::game
