/*
 * Moves the game between its states by hand, with one scene object standing for the run. OnFrame
 * polls the input and acts only on the home screen, leading into StartGame. OnWin and OnLose close
 * the run and pass the result along with the gameOver state.
 */
#include "src/dummy/DummyGameManager.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "src/flow/Loader.h"
#include "src/phase/GameStatesManager.h"
#include "src/screens/CurrencyHandler.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<DummyGameManager>("DummyGameManager")
                            .Field("dummyInGame", &DummyGameManager::dummyInGame)
                            .Op("OnWin", &DummyGameManager::OnWin)
                            .Op("OnLose", &DummyGameManager::OnLose)
                            .Op("OnIncreaseXP", &DummyGameManager::OnIncreaseXP)
                            .Done();

// A handle that resolves to null is passed over, so the state changes still go ahead without the
// object.
void SetActive(const Handle<SceneObject>& o, bool active) {
    if (SceneObject* obj = o.Get()) obj->SetActive(active);
}
}  // namespace

void DummyGameManager::OnStart() {
    (void)registered;
    if (Loader::IsRestarted())
        StartGame();
    else
        GameStatesManager::ChangeGameState(GameStates::homeScreen);
}

void DummyGameManager::OnFrame() {
    // A tap anywhere on the home screen starts: the primary button or a finger going down.
    const bool touching = EngineInput().Touching();
    // A finger counts only on the frame it lands: held for three frames it gives true, false,
    // false.
    const bool tapped = EngineInput().MouseButtonPressed(0) || (touching && !wasTouching_);
    // Updated in every state, so a finger already down when the home screen appears is not taken
    // for a new tap.
    wasTouching_ = touching;
    if (tapped && GameStatesManager::GetCurrentState() == GameStates::homeScreen) StartGame();
}

void DummyGameManager::StartGame() {
    GameStatesManager::ChangeGameState(GameStates::inGame);
    SetActive(dummyInGame, true);
}

void DummyGameManager::OnWin() {
    SetActive(dummyInGame, false);
    GameStatesManager::ChangeGameState(GameStates::gameOver, true);
}

void DummyGameManager::OnLose() {
    SetActive(dummyInGame, false);
    GameStatesManager::ChangeGameState(GameStates::gameOver, false);
}

void DummyGameManager::OnIncreaseXP(int32_t _xp) {
    // From the centre of the screen, in the units the coin counter flies in.
    const CurrencyHandler* counter = CurrencyHandler::instance();
    // Without a counter the screen size serves instead; an extent of 1080 by 1920 starts the fly
    // at (540, 960).
    const glm::vec2 extent = counter ? counter->ScreenExtent() : ScreenSize();
    CurrencyHandler::ShowXPFly({0.5f * extent.x, 0.5f * extent.y}, _xp);
}

}  // namespace bb::game
