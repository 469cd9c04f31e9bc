#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/scene/EventList.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/UiGraphic.h"

namespace bb::game {

// The win screen's coins flying home: Fly(n, before) sets the corner counter
// back to `before` and, after `delay`, sends up to `maxCoins` coin pictures
// one after another from the object `from` (the coins line) along an arc into
// the counter's icon. Each coin that lands adds its share to the counter's
// number, makes its icon jump and runs the calls of `onLand`; the last
// one leaves the stored total showing. It draws the coins itself, over the
// full-screen rectangle of its object, and runs on unscaled time. The landings
// keep to the clock alone, so a run without a window counts the same.
class CoinFlight : public UiGraphic {
public:
    CoinFlight() { raycastTarget = false; }

    Handle<SceneObject> from;
    int32_t maxCoins = 8;
    float delay = 0.5f;
    float flight = 0.5f;
    float stagger = 0.06f;
    float coinSize = 110.0f;  // canvas units, at the start of the flight
    std::string spritePath = "ui/coin.png";
    // What a coin's landing sets off ("onLand" in content: its clink).
    EventList landCalls;

    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;
    void Emit(const UiPaint& paint, UiDrawList& out) override;

    // Starts the flight of `coins` coins onto a counter that showed `before`.
    void Fly(int32_t coins, int32_t before);
    bool Flying() const { return flying_; }
    // The coins that have landed so far, of those that fly.
    int32_t Landed() const { return landed_; }
    int32_t Flown() const { return flown_; }

private:
    void Land();
    void ShowCounter(int64_t value) const;
    Sprite sprite_;
    glm::vec2 start_{0.0f}, end_{0.0f};  // window pixels, from the last layout
    bool placed_ = false;
    int32_t coins_ = 0, before_ = 0, flown_ = 0, landed_ = 0;
    float age_ = 0.0f;
    float jump_ = 0.0f;  // how high the counter's icon is swollen, 0..1
    bool flying_ = false;
};

}  // namespace bb::game
