#pragma once

#include "tools/levelgen/LevelLayout.h"
#include "tools/levelgen/LevelScene.h"

namespace bb::levelgen {

// The end of the lane, from the end line on: the line, a run-up with the
// small characters that charge the punch (the layout's, or the classic three)
// and what guards them, the punch zone, the final
// character on its stand, the meter path over the water with its builder,
// the fail zone in the water, and the finale's two cameras.
void WriteFinale(SceneObjects& scene, const LevelLayout& layout, int& index);

// Where the finale's parts stand, in metres past the end line.
struct FinalePlaces {
    static constexpr float kRunUp[3] = {6, 11, 16};  // the classic three final small characters
    static constexpr float kClassicX[3] = {-2.5f, 2.5f, 0};
    static constexpr float kPunchZone = 20;    // BeginEnd
    static constexpr float kHaltZone = 26.5f;  // HaltIfNotHalted, BeginPunch
    static constexpr float kFinalNpc = 28.5f;
    static constexpr float kStandEnd = 31;   // water beyond
    static constexpr float kPathStart = 50;  // the first meter block's centre
    static constexpr float kBlockSpacing = 2;
    // The water's fail zone, from the stand's end on: its top 2 under the water's surface.
    static constexpr float kFailLength = 1000, kFailWidth = 400, kFailDepth = 60;
};

}  // namespace bb::levelgen
