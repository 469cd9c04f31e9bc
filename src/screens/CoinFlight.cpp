#include "src/screens/CoinFlight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "src/screens/CurrencyHandler.h"
#include "src/shared/GameConst.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<CoinFlight>("CoinFlight")
                            .Field("from", &CoinFlight::from)
                            .Field("maxCoins", &CoinFlight::maxCoins)
                            .Field("delay", &CoinFlight::delay)
                            .Field("flight", &CoinFlight::flight)
                            .Field("stagger", &CoinFlight::stagger)
                            .Field("coinSize", &CoinFlight::coinSize)
                            .Field("sprite", &CoinFlight::spritePath, FieldHint::Asset)
                            .Field("onLand", &CoinFlight::landCalls)
                            .Done();

// What swells when a coin lands: the icon's picture, its first child when it has one (the icon
// rectangle hangs from the screen's corner and would swell about that), else the icon itself.
SceneObject& Swelling(UiRect& icon) {
    const auto& children = icon.Object().Children();
    return children.empty() ? icon.Object() : *children.front();
}

// A point of an object's rectangle from the last layout: across at its middle, up at `up` (0 its
// bottom, 0.5 its middle, 1 its top edge).
bool PointOf(const SceneObject& o, float up, glm::vec2& out) {
    const auto* ui = Ctx().SystemAs<UiSystem>(SystemSlot::Ui);
    glm::vec2 min, max;
    if (!ui || !ui->PixelRect(o, min, max)) return false;
    out = {(min.x + max.x) * 0.5f, max.y + (min.y - max.y) * up};
    return true;
}
}  // namespace

void CoinFlight::OnCreate() {
    (void)registered;
    if (!spritePath.empty()) sprite_ = SpriteSet::Load(spritePath);
}

void CoinFlight::ShowCounter(int64_t value) const {
    if (CurrencyHandler* c = CurrencyHandler::instance())
        if (TextLabel* l = c->XP_CommonScreen.Get()) l->SetText(std::to_string(value));
}

void CoinFlight::Fly(int32_t coins, int32_t before) {
    coins_ = std::max(coins, 0);
    before_ = before;
    flown_ = std::min(coins_, std::max(maxCoins, 1));
    landed_ = 0;
    age_ = 0.0f;
    placed_ = false;
    flying_ = coins_ > 0;
    if (flying_)
        ShowCounter(before_);
    else if (CurrencyHandler* c = CurrencyHandler::instance())
        c->ShowTotal();
}

void CoinFlight::Land() {
    ++landed_;
    jump_ = 1.0f;
    // Each coin brings its share; the last one what is left, so the total comes out exact.
    if (landed_ >= flown_) {
        flying_ = false;
        if (CurrencyHandler* c = CurrencyHandler::instance()) c->ShowTotal();
    } else {
        ShowCounter(int64_t(before_) + int64_t(coins_) * landed_ / flown_);
    }
    landCalls.Invoke();
}

void CoinFlight::OnFrame() {
    const float dt = std::min(EngineClock().UnscaledDeltaTime(), 1.0f / 30.0f);
    jump_ = std::max(0.0f, jump_ - dt * 6.0f);
    CurrencyHandler* counter = CurrencyHandler::instance();
    UiRect* icon = counter ? counter->menuCoin.Get() : nullptr;
    if (icon) {
        const float s = 1.0f + 0.35f * std::sin(jump_ * 3.14159265f * 0.5f);
        Swelling(*icon).GetTransform().SetLocalScale(glm::vec3(s, s, 1.0f));
    }
    if (!flying_) return;
    age_ += dt;
    // Where the coins fly, from the last layout (the counter is laid out after this screen).
    if (const SceneObject* source = from.Get(); source && icon) {
        glm::vec2 a, b;
        // The coins rise out of the top of the coins line, so the number stays in sight.
        if (PointOf(*source, 1.0f, a) && PointOf(icon->Object(), 0.5f, b)) {
            start_ = a;
            end_ = b;
            placed_ = true;
        }
    }
    while (flying_ && age_ >= delay + stagger * float(landed_) + flight) Land();
}

void CoinFlight::OnDisable() {
    // Switched away mid-flight (the player went on): the counter shows the stored total.
    if (flying_)
        if (CurrencyHandler* c = CurrencyHandler::instance()) c->ShowTotal();
    flying_ = false;
    jump_ = 0.0f;
    if (CurrencyHandler* c = CurrencyHandler::instance())
        if (UiRect* icon = c->menuCoin.Get()) Swelling(*icon).GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void CoinFlight::Emit(const UiPaint& paint, UiDrawList& out) {
    if (!out.drawn || !flying_ || !placed_) return;
    const float size0 = coinSize * paint.pixelsPerUnit;
    const float span = std::max(paint.max.x - paint.min.x, 1.0f);
    for (int i = landed_; i < flown_; ++i) {
        const float t = (age_ - delay - stagger * float(i)) / flight;
        if (t < 0.0f) continue;
        // Out to one side first, then in, quickening as if pulled; the coin shrinks to the icon's size.
        const float e = t * t * (3.0f - 2.0f * t);
        const float side = (i % 2 == 0 ? 1.0f : -1.0f) * span * (0.16f + 0.04f * float(i % 3));
        glm::vec2 p = start_ + (end_ - start_) * (e * e * (2.0f - e));
        p.x += side * std::sin(3.14159265f * t) * (1.0f - t);
        // Popping out at first, shrinking to the icon's size on the way.
        const float half = 0.5f * size0 * (1.0f - 0.45f * t) * std::min(1.0f, 0.3f + t * 5.0f);
        UiQuad q;
        q.min = p - glm::vec2(half);
        q.max = p + glm::vec2(half);
        q.color = color;
        q.color.a *= paint.alpha;
        sprite_.ShowOn(q);
        out.quads.push_back(std::move(q));
    }
}

}  // namespace bb::game
