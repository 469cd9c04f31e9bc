#pragma once
#include <string>
#include <vector>

#include "tools/plot/PlotImage.h"
#include "tools/validator/LevelSummary.h"

namespace bb::validator {

// The difficulty curve as a picture: per level, the win rate (bars), the mean
// score of the won runs (a line) and where along the lane the deaths happen
// (a heat map of the lane's tenths, with what killed the player).
// caption says how the runs were played.
void DrawCurve(plot::PlotImage& image, const std::vector<LevelSummary>& levels, const std::string& caption);

// The picture's size for this many levels.
int CurveWidth(size_t levels);
constexpr int kCurveHeight = 1100;

}  // namespace bb::validator
