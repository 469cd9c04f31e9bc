#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/runtime/Routine.h"

namespace bb {
class TextLabel;
class UiRect;
}  // namespace bb

namespace bb::game {

// The on-screen coin total and the flying-coin reward: coins burst around a
// point, rest, drift toward the coin icon, vanish, and only then is the
// amount added to the stored total.
class CurrencyHandler : public Component {
public:
    Handle<TextLabel> XP_CommonScreen;  // shows the stored coin total
    Handle<UiRect> menuCoin;            // the coin icon, where the coins fly
    // The pool of coin images; entry 0 is the template of new ones. Only grows.
    std::vector<Handle<UiRect>> flyingCoins;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // The registered coin counter, or null.
    static CurrencyHandler* instance();
    // Flies _xp coins from this anchored position, then adds them to the total.
    static void ShowXPFly(glm::vec2 _screenPosition, int32_t _xp);
    // Adds to the stored coin total and shows the new total.
    static void IncreaseXP(int32_t _xp);

    // The width and height the reward's scatter and destination are measured
    // in: the full-screen canvas above the counter, in its units (pixels when
    // no canvas is found).
    glm::vec2 ScreenExtent() const;

    Routine FlyCoins(glm::vec2 _screenPosition, std::function<void()> action);

    // Shows the stored total (the win screen calls it once the run has banked).
    void ShowTotal();
};

}  // namespace bb::game
