/*
 * Shows the stored coin total and animates rewards on their way into it. ShowXPFly looks up the
 * counter that OnCreate registered, starts FlyCoins on it and hands over IncreaseXP as the closing
 * action, so the stored total changes only when the flight is over. The coin images come from a
 * pool that FlyCoins tops up with clones and that later flights use again.
 */
#include "src/screens/CurrencyHandler.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Clock.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/Random.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "src/shared/GameConst.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<CurrencyHandler>("CurrencyHandler")
                            .Field("XP_CommonScreen", &CurrencyHandler::XP_CommonScreen)
                            .Field("menuCoin", &CurrencyHandler::menuCoin)
                            .Field("flyingCoins", &CurrencyHandler::flyingCoins)
                            .Done();

struct CurrencyStatics {
    Handle<CurrencyHandler> instance;
};
Handle<CurrencyHandler>& Instance() { return Ctx().Statics<CurrencyStatics>().instance; }

constexpr size_t kMinCoinsPerReward = 5;

// Without a precision, to_chars writes the fewest digits that read back as the same float. It adds
// no terminating zero, so the string is built from the end pointer.
std::string Shortest(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

void CurrencyHandler::OnCreate() {
    (void)registered;
    Instance() = this;
}

void CurrencyHandler::OnStart() { ShowTotal(); }

void CurrencyHandler::OnDestroy() {
    // Another counter may have registered since; only the one still registered clears the entry.
    if (Instance().Get() == this) Instance().Reset();
}

CurrencyHandler* CurrencyHandler::instance() { return Instance().Get(); }

void CurrencyHandler::ShowTotal() {
    if (TextLabel* l = XP_CommonScreen.Get())
        l->SetText(std::to_string(Prefs().GetInt(GameConst::PREFS_CURRENT_COINS, 0)));
}

void CurrencyHandler::ShowXPFly(glm::vec2 _screenPosition, int32_t _xp) {
    EngineLog().Info("Screen position received: (" + Shortest(_screenPosition.x) + ", " + Shortest(_screenPosition.y) +
                     ")");
    CurrencyHandler* c = instance();
    if (!c) {
        EngineLog().Error("CurrencyHandler: no coin counter registered; the reward of " + std::to_string(_xp) +
                          " coins is not shown or added");
        return;
    }
    // The amount is captured by value because the routine runs on after this call has returned.
    c->StartRoutine(c->FlyCoins(_screenPosition, [_xp] { IncreaseXP(_xp); }));
}

void CurrencyHandler::IncreaseXP(int32_t _xp) {
    const int32_t stored = Prefs().GetInt(GameConst::PREFS_CURRENT_COINS, 0);
    // Added as unsigned, since signed overflow is undefined; a sum past the largest int32_t wraps
    // round to negative.
    Prefs().SetInt(GameConst::PREFS_CURRENT_COINS, int32_t(uint32_t(stored) + uint32_t(_xp)));
    if (CurrencyHandler* c = instance()) c->ShowTotal();
}

glm::vec2 CurrencyHandler::ScreenExtent() const {
    for (SceneObject* o = &Object(); o; o = o->Parent())
        if (Canvas* canvas = o->GetComponent<Canvas>()) return canvas->Size();
    return ScreenSize();
}

Routine CurrencyHandler::FlyCoins(glm::vec2 _screenPosition, std::function<void()> action) {
    std::vector<Handle<UiRect>> availableFlyingCoins;
    // An active image belongs to a flight still under way, so only inactive ones are taken. All
    // the free ones fly, even when there are more than the minimum.
    for (const Handle<UiRect>& coin : flyingCoins)
        if (UiRect* r = coin.Get(); r && !r->Object().ActiveSelf()) availableFlyingCoins.push_back(coin);
    UiRect* pattern = flyingCoins.empty() ? nullptr : flyingCoins.front().Get();
    // Only the pictures are lost here: the routine carries on and still runs `action`, so the
    // reward is added.
    if (!pattern && availableFlyingCoins.size() < kMinCoinsPerReward) {
        EngineLog().Error("CurrencyHandler on '" + Object().Name() +
                          "': no coin image to copy (field 'flyingCoins'); the reward flies no coins");
    }
    while (pattern && availableFlyingCoins.size() < kMinCoinsPerReward) {
        SceneObject& copy = EngineWorld().Clone(pattern->Object(), pattern->Object().Parent());
        UiRect* rect = copy.GetComponent<UiRect>();
        rect->SetAnchoredPosition({0, 0});
        copy.SetActive(false);
        availableFlyingCoins.push_back(Handle<UiRect>(rect));
        // Clones join the pool as well. With three images, one of them in flight, two are free,
        // three are cloned and the pool then holds six.
        flyingCoins.push_back(Handle<UiRect>(rect));
    }
    glm::vec2 extent = ScreenExtent();
    for (const Handle<UiRect>& coin : availableFlyingCoins) {
        UiRect* r = coin.Get();
        if (!r) continue;
        r->Object().SetActive(true);
        const float rx = EngineRandom().Range(-2.0f, 2.0f);
        const float ry = EngineRandom().Range(-1.0f, 1.0f);
        // Scatters up to a tenth of the width and a twentieth of the height to either side: 108
        // and 96 units on 1080 by 1920.
        r->SetAnchoredPosition({_screenPosition.x + 0.05f * extent.x * rx, _screenPosition.y + 0.05f * extent.y * ry});
    }
    co_await WaitSeconds{0.5f};
    float timer = 2.0f;
    // Measured again, as the canvas may have changed size during the wait.
    extent = ScreenExtent();
    glm::vec2 destination{0, 0};
    if (UiRect* icon = menuCoin.Get()) {
        const glm::vec2 size = icon->Size();
        destination = icon->AnchoredPosition() + extent - size;
    }
    // A fixed share of the remaining way per frame, not per second; later coins arrive sooner.
    while (timer > 0) {
        for (size_t i = 0; i < availableFlyingCoins.size(); ++i) {
            // Looked up anew each frame, because an image may be gone after a suspension.
            UiRect* r = availableFlyingCoins[i].Get();
            if (!r) continue;
            // The first coin covers 2% of what remains each frame, the fifth 6%.
            const float share = std::clamp(float(i + 2) * 0.01f, 0.0f, 1.0f);
            const glm::vec2 p = r->AnchoredPosition();
            r->SetAnchoredPosition(p + (destination - p) * share);
        }
        co_await NextFrame{};
        timer -= EngineClock().DeltaTime();
    }
    for (const Handle<UiRect>& coin : availableFlyingCoins)
        if (UiRect* r = coin.Get()) r->Object().SetActive(false);
    action();
}

}  // namespace bb::game
