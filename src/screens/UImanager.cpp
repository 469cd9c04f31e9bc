/*
 * Turns the game-state notifications into screen changes and gathers the result of a won run. The
 * newest switcher registers itself in a slot of the context, and the static adders work on
 * whichever one is registered there. When a won run is banked, its score, coins and coin sum are
 * put on that switcher; when the game is over, OnGameOver passes the totals it finds to the win or
 * lose screen. A won run must therefore be banked before the game-over notification, or the win
 * screen shows totals without it.
 */
#include "src/screens/UImanager.h"

#include <string>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/ui/TextLabel.h"
#include "src/flow/LevelStarter.h"
#include "src/phase/GameStatesManager.h"
#include "src/screens/LevelManager.h"
#include "src/screens/LoseScreen.h"
#include "src/screens/WinScreen.h"
#include "src/shared/GameConst.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<UImanager>("UImanager")
                            .Field("homeScreen", &UImanager::homeScreen)
                            .Field("inGameScreen", &UImanager::inGameScreen)
                            .Field("gameOverScreen", &UImanager::gameOverScreen)
                            .Field("winScreen", &UImanager::winScreen)
                            .Field("loseScreen", &UImanager::loseScreen)
                            .Field("levelText_HomeSCreen", &UImanager::levelText_HomeSCreen)
                            .Done();

// Held in the context's statics and not in a plain global, so that a switcher belongs to its own
// context.
struct UImanagerStatics {
    Handle<UImanager> instance;
};
Handle<UImanager>& Instance() { return Ctx().Statics<UImanagerStatics>().instance; }

void SetActive(const Handle<SceneObject>& o, bool active) {
    if (SceneObject* obj = o.Get()) obj->SetActive(active);
}

// 32-bit sums wrap around instead of overflowing.
int32_t WrappingAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

// Logs an error naming the operation and returns null when no switcher is registered, so callers
// must test the result before using it.
UImanager* Registered(const char* operation) {
    UImanager* ui = Instance().Get();
    if (!ui) EngineLog().Error(std::string("UImanager: no screen switcher registered; ") + operation + " ignored");
    return ui;
}
}  // namespace

std::string UImanager::LevelLabel() {
    // The stored level counts from zero: level 0 reads "LEVEL: 1".
    return std::string(GameConst::LEVEL_PREFIX) + std::to_string(LevelManager::GetCurrentLevel() + 1);
}

void UImanager::OnCreate() {
    (void)registered;
    // The latest switcher created takes the slot, even while an earlier one is still alive.
    Instance() = this;
    GameStatesManager::onInGame().Subscribe(this, "OnInGame", [this] { OnInGame(); });
    GameStatesManager::onGameOver().Subscribe(this, "OnGameOver", [this](bool win) { OnGameOver(win); });
    // The registered switcher keeps the run's result (a second one waits to take over).
    LevelStarter::onWonRunBanked().Subscribe(this, "Banked", [this](const LevelStarter::WonRun& won) {
        // A switcher that lost the slot is still subscribed. Without this test two live switchers
        // would both pass the run to the registered one, and its score and coins would be added
        // twice.
        if (Instance().Get() != this) return;
        // Without a multiplied landing coinSum is left as it is, and by default it is marked as
        // not shown.
        if (won.multiplied) SetCoinSum(won.earned, won.value, won.banked);
        IncreaseScore(won.score);
        IncreaseCoins(won.coins);
    });
    SetActive(inGameScreen, false);
    SetActive(gameOverScreen, false);
}

void UImanager::OnStart() {
    if (TextLabel* label = levelText_HomeSCreen.Get()) label->SetText(LevelLabel());
}

void UImanager::OnDestroy() {
    // Only the holder empties the slot: an older switcher destroyed after a newer one took over
    // must not unregister the newer one.
    if (Instance().Get() == this) Instance().Reset();
    GameStatesManager::onInGame().Unsubscribe(this, "OnInGame");
    GameStatesManager::onGameOver().Unsubscribe(this, "OnGameOver");
    LevelStarter::onWonRunBanked().Unsubscribe(this, "Banked");
}

UImanager* UImanager::instance() { return Instance().Get(); }

void UImanager::IncreaseScore(int32_t _score) {
    // Past the top of the range the total wraps: 2147483647 plus 1 becomes -2147483648.
    if (UImanager* ui = Registered("IncreaseScore")) ui->score = WrappingAdd(ui->score, _score);
}

void UImanager::SetCoinSum(int32_t earned, float value, int32_t banked) {
    // Replaces the previous sum instead of adding to it; the leading true marks it as shown.
    if (UImanager* ui = Registered("SetCoinSum")) ui->coinSum = {true, earned, value, banked};
}

void UImanager::IncreaseCoins(int32_t _coins) {
    if (UImanager* ui = Registered("IncreaseCoins")) ui->coins = WrappingAdd(ui->coins, _coins);
}

int32_t UImanager::GetCurrentScore() {
    UImanager* ui = Registered("GetCurrentScore");
    return ui ? ui->score : 0;
}

void UImanager::OnInGame() {
    SetActive(homeScreen, false);
    SetActive(inGameScreen, true);
}

void UImanager::OnGameOver(bool _iswin) {
    SetActive(inGameScreen, false);
    // The common game-over screen comes on before the outcome is looked at, so it appears even if
    // the win or lose screen is not set and an error is logged.
    SetActive(gameOverScreen, true);
    if (_iswin) {
        if (WinScreen* w = winScreen.Get())
            w->ShowScreen({score, coins, coinSum});
        else
            EngineLog().Error("UImanager: no win screen (field 'winScreen'); the win is not shown");
    } else {
        if (LoseScreen* l = loseScreen.Get())
            l->ShowScreen({score, coins});
        else
            EngineLog().Error("UImanager: no lose screen (field 'loseScreen'); the loss is not shown");
    }
}

}  // namespace bb::game
