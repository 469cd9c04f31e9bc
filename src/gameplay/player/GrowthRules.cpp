/*
 * Turns a size and the tuning values into bounded results: sizes are clamped between playerSizeMin
 * and playerSizeMax, and Blend's clamped factor holds the other values between their two ends.
 */
#include "src/gameplay/player/GrowthRules.h"

#include "src/shared/Clamp.h"
#include "src/shared/GameSettings.h"

namespace bb::game {

float GrowthRules::Blend(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float GrowthRules::GrownSize(float size, const GameSettings& s) {
    return Clamp(size + s.playerSizeIncrement, s.playerSizeMin, s.playerSizeMax);
}

float GrowthRules::ShrunkSize(float size, const GameSettings& s) {
    return Clamp(size - s.playerSizeLessIncrement, s.playerSizeMin, s.playerSizeMax);
}

float GrowthRules::BodyShapeWeight(float size, const GameSettings& s) {
    return Blend(10.0f, 100.0f, size / s.playerSizeMax);
}

float GrowthRules::ForwardSpeed(float size, const GameSettings& s) {
    return Blend(s.forwardSpeed, s.forwardSpeedMax, size * s.forwardSpeedSizeMult);
}

float GrowthRules::CameraDistance(float size, const GameSettings& s) {
    // With zooms of 5 and 20, a multiplier of 4 and size 2, t is 8 / 20 = 0.4 and the distance is
    // 11.
    return Blend(s.cameraMinZoom, s.cameraMaxZoom, size * s.cameraZoomChangeMult / s.cameraMaxZoom);
}

}  // namespace bb::game
