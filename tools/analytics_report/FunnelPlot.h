#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tools/analytics_report/Funnel.h"
#include "tools/plot/PlotImage.h"

namespace bb::analytics {

// The level funnel as a picture: per level, the runs started, completed and
// failed as bars, with the win rate written over each level, and the players'
// drop from level to level as the starts' outline. caption says what was read.
void DrawFunnel(plot::PlotImage& image, const std::vector<std::pair<std::string, Funnel>>& levels,
                const std::string& caption);
int FunnelWidth(size_t levels);
constexpr int kFunnelHeight = 720;

}  // namespace bb::analytics
