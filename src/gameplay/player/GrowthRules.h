#pragma once

namespace bb::game {

struct GameSettings;

// The arithmetic of the bump-and-growth mechanic: sizes after a bump or an
// obstacle, and the four ways a size is shown (body shape, scale, forward
// speed, camera distance). Pure functions, so the rules can be checked on
// their own.
struct GrowthRules {
    GrowthRules() = delete;

    // a + (b - a) * Clamp01(t).
    static float Blend(float a, float b, float t);

    // The size after knocking a crowd character away.
    static float GrownSize(float size, const GameSettings& s);
    // The size after surviving an obstacle.
    static float ShrunkSize(float size, const GameSettings& s);
    // Weight 0..100 of blend shape 0 for a size: 10 at size 0, 100 at playerSizeMax.
    static float BodyShapeWeight(float size, const GameSettings& s);
    // Forward speed for a size, between forwardSpeed and forwardSpeedMax.
    static float ForwardSpeed(float size, const GameSettings& s);
    // Follow-camera distance for a size.
    static float CameraDistance(float size, const GameSettings& s);
};

}  // namespace bb::game
