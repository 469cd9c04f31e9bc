#pragma once
#include <cstdint>
#include <string>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb {
class TextLabel;
}

namespace bb::game {

// The three numbers of the current run: the point counter shown in the
// in-game label (it starts at the stored coin total), the followers and the
// score multiplier; plus the two class-level operations that bank a won run.
// Additions wrap around in 32 bits; nothing bounds the counters.
class PointsManager : public Component {
public:
    // UI Elements
    Handle<TextLabel> pointsText;

    void OnCreate() override;

    int32_t currentCoins() const { return currentCoins_; }
    int32_t currentScoreMult() const { return currentScoreMult_; }
    int32_t totalFollowers() const { return totalFollowers_; }
    // The stored coin total the counter started from.
    int32_t coinsAtStart() const { return coinsAtStart_; }
    // What the run has earned so far: the counter's growth since creation, never below 0.
    int32_t coinsEarned() const;
    // Multiplier times followers as a wrapped 32-bit product; 0 when negative.
    int32_t currentScore() const;

    void SetCoins(int32_t points);
    // Adds points above 0; the label is rewritten in every case.
    void ChangePoints(int32_t points);
    void AddFollowers(int32_t i);
    void AddMultValue(int32_t i);
    // The value of the meter block the final character landed on; 0 before a landing.
    void SetLandedValue(float v) { landedValue_ = v; }
    float landedValue() const { return landedValue_; }

    // Adds coins to the stored coin total.
    static void RegisterNewCoins(int32_t coins);
    // Stores newScore as the high score when the stored one is lower.
    static void RegisterNewHighscore(int32_t newScore);
    // The max(0, mult * followers) product with 32-bit wrap-around.
    static int32_t ScoreOf(int32_t mult, int32_t followers);
    // Coins times a block's value, read to its one decimal as the block shows
    // it, rounded down (12 x 3.4 = 40); never below 0, at most the largest int.
    static int32_t MultipliedCoins(int32_t coins, float value);

private:
    void RefreshLabel();

    int32_t currentCoins_ = 0;
    int32_t coinsAtStart_ = 0;
    int32_t currentScoreMult_ = 0;
    int32_t totalFollowers_ = 0;
    float landedValue_ = 0;
};

}  // namespace bb::game
