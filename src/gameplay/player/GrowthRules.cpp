/*
 * Steps a player size up or down and turns it into the values that display it. Both steps clamp to
 * playerSizeMin..playerSizeMax, while the three display rules reduce the size to a fraction for
 * Blend, which holds it within 0..1, so an extreme size stops at an end value.
 */
#include "src/gameplay/player/GrowthRules.h"

#include "src/game/GameSettings.h"

namespace bb::game {

float GrowthRules::Clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

float GrowthRules::Blend(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float GrowthRules::GrownSize(float size, const GameSettings& s) {
    return Clamp(size + s.playerSizeIncrement, s.playerSizeMin, s.playerSizeMax);
}

float GrowthRules::ShrunkSize(float size, const GameSettings& s) {
    return Clamp(size - s.playerSizeLessIncrement, s.playerSizeMin, s.playerSizeMax);
}

float GrowthRules::BodyShapeWeight(float size, const GameSettings& s) {
    // Half of playerSizeMax gives a fraction of 0.5 and so a weight of 10 + 90 * 0.5 = 55.
    return Blend(10.0f, 100.0f, size / s.playerSizeMax);
}

float GrowthRules::ForwardSpeed(float size, const GameSettings& s) {
    return Blend(s.forwardSpeed, s.forwardSpeedMax, size * s.forwardSpeedSizeMult);
}

float GrowthRules::CameraDistance(float size, const GameSettings& s) {
    return Blend(s.cameraMinZoom, s.cameraMaxZoom, size * s.cameraZoomChangeMult / s.cameraMaxZoom);
}

bool LayerInMask(int layer, int32_t mask) {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so those layers
    // are rejected first.
    if (layer < 0 || layer > 31) return false;
    const uint32_t bit = uint32_t(mask) & (1u << uint32_t(layer));
    return int32_t(bit) > 0;
}

}  // namespace bb::game
