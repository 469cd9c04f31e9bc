/*
 * Draws the level funnel into an image the caller has already made: three bars a level for the
 * counts, and a line of win rates over them. Counts are read on the left axis and rates on the
 * right, and both use the same panel and grid lines. FunnelWidth has to be called first to size
 * the image; it and DrawFunnel take their column width from the same helper, so the picture fits
 * its columns. Later shapes cover earlier ones, so the order of drawing matters.
 */
#include "tools/analytics_report/FunnelPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bb::analytics {

namespace {
using plot::Align;
using plot::kGrid;
using plot::kInk;
using plot::kPanel;
using plot::kSoft;
using plot::Rgb;

constexpr Rgb kStarts{150, 162, 182};
constexpr Rgb kWon{46, 139, 87};
constexpr Rgb kLost{205, 70, 60};
constexpr Rgb kRate{52, 101, 184};

// Pixels, with y growing downwards: the panel runs from kTop to kBottom, and the space between
// kBottom and kFunnelHeight holds the level names, the start counts and the footnote.
constexpr float kLeft = 100, kRightPad = 80, kMinWidth = 1000, kTop = 150, kBottom = 560;

// Few levels share out the minimum width, many get 60 pixels and widen the picture. With 5 levels
// a column is (1000 - 100 - 80) / 5 = 164; with 14 it would be 58.6, so 60 is used. Counting at
// least one level avoids dividing by zero.
float ColumnWidth(size_t levels) {
    return std::max(60.0f, (kMinWidth - kLeft - kRightPad) / float(std::max<size_t>(levels, 1)));
}

// A top for counts whose quarters are whole numbers: 4, 8, 20, 40, 100, ...
double NiceTop(double most) {
    double step = 1;
    // Tries steps 1, 2, 5, 10, 20, ... and stops at the first whose fourfold reaches most. For 37,
    // the tops 4, 8 and 20 are too low and 40 fits, with grid lines at 10, 20 and 30. A most of 0
    // gives 4, so dividing by the top is fine even with no runs.
    for (double p = 1;; p *= 10) {
        for (double m : {1.0, 2.0, 5.0})
            if (m * p * 4 >= most) {
                step = m * p;
                return step * 4;
            }
    }
}

std::string Number(double v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

std::string ShortName(const std::string& name) { return name.rfind("Level_", 0) == 0 ? name.substr(6) : name; }
}  // namespace

// With 14 levels this is 100 + 80 + 14 * 60 = 1020. Rounding up keeps a fractional column from
// being cut at the right edge.
int FunnelWidth(size_t levels) { return int(std::ceil(kLeft + kRightPad + ColumnWidth(levels) * float(levels))); }

void DrawFunnel(plot::PlotImage& img, const std::vector<std::pair<std::string, Funnel>>& levels,
                const std::string& caption) {
    const float column = ColumnWidth(levels.size());
    const float right = kLeft + column * float(levels.size());
    img.Text(kLeft, 46, 30, "Level funnel", kInk);
    img.Text(kLeft, 76, 17, caption, kSoft);
    // Legend.
    float x = kLeft;
    for (const auto& [colour, label] : {std::pair{kStarts, "started"}, std::pair{kWon, "completed"},
                                        std::pair{kLost, "failed"}, std::pair{kRate, "win rate (right axis)"}}) {
        img.FillRect(x, 100, x + 14, 114, colour);
        // Text's result is used as the width of the label, so the next swatch follows whatever
        // length this one had.
        x += 22 + img.Text(x + 20, 113, 15, label, kInk) + 18;
    }
    img.FillRect(kLeft, kTop, right, kBottom, kPanel);
    double most = 0;
    for (const auto& [name, f] : levels) most = std::max(most, double(f.starts));
    const double top = NiceTop(most);
    // Zero lands on kBottom and top on kTop; half of top lands at 560 - 205 = 355.
    const auto y = [&](double v) { return kBottom - float(v / top) * (kBottom - kTop); };
    for (int i = 0; i <= 4; ++i) {
        const double v = top * i / 4;
        img.Line(kLeft, y(v), right, y(v), 1, i == 0 ? kSoft : kGrid);
        img.Text(kLeft - 10, y(v) + 5, 15, Number(v, v == std::floor(v) ? 0 : 1), kSoft, Align::Right);
        img.Text(right + 10, y(v) + 5, 15, std::to_string(25 * i) + "%", kRate);
    }
    img.TextUp(30, (kTop + kBottom) / 2, 16, "runs", kSoft);
    // Three bars take at most 78% of the column, which leaves a gap between levels. A 60-pixel
    // column gives bars of 15.6; from 100 pixels on they stay at 26.
    const float bar = std::min(column * 0.26f, 26.0f);
    for (size_t i = 0; i < levels.size(); ++i) {
        const Funnel& f = levels[i].second;
        const float cx = kLeft + column * (float(i) + 0.5f);
        img.FillRect(cx - 1.5f * bar, y(double(f.starts)), cx - 0.5f * bar, kBottom, kStarts);
        img.FillRect(cx - 0.5f * bar, y(double(f.completions)), cx + 0.5f * bar, kBottom, kWon);
        img.FillRect(cx + 0.5f * bar, y(double(f.failures)), cx + 1.5f * bar, kBottom, kLost);
        img.Text(cx, kBottom + 26, 16, ShortName(levels[i].first), kInk, Align::Centre);
        img.Text(cx, kBottom + 48, 14, std::to_string(f.starts), kSoft, Align::Centre);
    }
    // The win rate of each level that had an ended run, joined where two neighbours had.
    const auto rateY = [&](double r) { return kBottom - float(r) * (kBottom - kTop); };
    // A level where no run ended breaks the line, since its WinRate of 0 would otherwise look like
    // a real 0%. The segments go in before the markers so that the discs cover their ends.
    for (size_t i = 1; i < levels.size(); ++i)
        if (levels[i - 1].second.Ended() && levels[i].second.Ended())
            img.Line(kLeft + column * (float(i) - 0.5f), rateY(levels[i - 1].second.WinRate()),
                     kLeft + column * (float(i) + 0.5f), rateY(levels[i].second.WinRate()), 3, kRate);
    for (size_t i = 0; i < levels.size(); ++i) {
        const Funnel& f = levels[i].second;
        if (!f.Ended()) continue;
        const float cx = kLeft + column * (float(i) + 0.5f), cy = rateY(f.WinRate());
        img.Disc(cx, cy, 6, kRate);
        // The smaller disc in the panel's colour turns the marker into a ring.
        img.Disc(cx, cy, 3, kPanel);
        img.Text(cx, cy - 12, 14, Number(100 * f.WinRate(), 0) + "%", kRate, Align::Centre);
    }
    img.Text(kLeft - 10, kBottom + 26, 15, "level", kSoft, Align::Right);
    img.Text(kLeft - 10, kBottom + 48, 14, "starts", kSoft, Align::Right);
    img.Text(kLeft, kBottom + 92, 15,
             "win rate: completions out of the runs that ended; levels where no run ended have no point", kSoft);
}

}  // namespace bb::analytics
