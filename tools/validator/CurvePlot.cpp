/*
 * Draws three stacked panels with one column per level: win-rate bars, a line of mean scores and a
 * heat map of deaths. DrawCurve works out one column width and hands it to every panel, so a level
 * keeps the same x all the way down. Each panel draws its frame first and its data over it.
 * Coordinates are pixels with y growing downwards, so a larger value means a smaller y. CurveWidth
 * uses the same ColumnWidth, so an image made that wide fits the columns.
 */
#include "tools/validator/CurvePlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bb::validator {

namespace {
using plot::Align;
using plot::kGrid;
using plot::kInk;
using plot::kPanel;
using plot::kSoft;
using plot::Rgb;

constexpr Rgb kWin{46, 139, 87};
constexpr Rgb kReached{170, 214, 186};
constexpr Rgb kScore{52, 101, 184};
constexpr Rgb kHeatLow{255, 244, 230};
constexpr Rgb kHeatHigh{190, 30, 45};
constexpr Rgb kCrowd{128, 60, 160};
constexpr Rgb kObstacle{230, 140, 20};

constexpr float kLeft = 110, kRightPad = 40, kMinWidth = 1000;

// Columns fill the picture's width, at least 46 pixels each.
float ColumnWidth(size_t levels) {
    // Ten levels get 850 / 10 = 85 pixels each. Nineteen would get 44.7, so they take 46 and the
    // picture grows past 1000. Zero levels count as one, which avoids a division by zero.
    return std::max(46.0f, (kMinWidth - kLeft - kRightPad) / float(std::max<size_t>(levels, 1)));
}

std::string Fixed(double v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// A round step of about a quarter of top: 1, 2, 2.5 or 5 times a power of ten.
double NiceStep(double top) {
    // For a top of 1150, raw is 287.5 and p is 100; 250 is too small, so the step is 500. The
    // floor of 1 keeps the logarithm defined when top is 0.
    const double raw = std::max(top, 1.0) / 4;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * p >= raw) return m * p;
    return 10 * p;
}

// Column gives the centre of a level's column, not its left edge: with left 110 and column 85,
// level 0 is centred on 152.5.
struct Panel {
    float top, bottom;
    float left, right, column;
    float Column(size_t i) const { return left + column * (float(i) + 0.5f); }
};

void PanelFrame(plot::PlotImage& img, const Panel& p, const std::string& title, const std::string& note) {
    img.FillRect(p.left, p.top, p.right, p.bottom, kPanel);
    img.Text(p.left, p.top - 36, 22, title, kInk);
    if (!note.empty()) img.Text(p.left, p.top - 12, 15, note, kSoft);
}

// Horizontal grid lines with labels on the left, from 0 to top.
void ValueGrid(plot::PlotImage& img, const Panel& p, double top, double step, const std::string& suffix) {
    // The small tolerance keeps the topmost line when repeated adding of step lands a hair above
    // top. Callers must pass a top above 0, as it is the divisor below.
    for (double v = 0; v <= top + 1e-9; v += step) {
        const float y = p.bottom - float(v / top) * (p.bottom - p.top);
        img.Line(p.left, y, p.right, y, 1, v == 0 ? kSoft : kGrid);
        img.Text(p.left - 10, y + 5, 15, Fixed(v, step < 1 ? 1 : 0) + suffix, kSoft, Align::Right);
    }
}

void WinRates(plot::PlotImage& img, const Panel& p, const std::vector<LevelSummary>& levels) {
    PanelFrame(img, p, "Win rate", "dark: won   light: reached the end line");
    ValueGrid(img, p, 100, 25, "%");
    const float h = p.bottom - p.top;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelSummary& l = levels[i];
        const float x = p.Column(i), half = p.column * 0.34f;
        const float reached = l.runs ? float(l.reachedEnd) / float(l.runs) : 0;
        img.FillRect(x - half, p.bottom - reached * h, x + half, p.bottom, kReached);
        const float won = float(l.WinRate());
        img.FillRect(x - half, p.bottom - won * h, x + half, p.bottom, kWin);
        // The label sits over the bar, or inside its top where a full bar leaves no room.
        const float barTop = p.bottom - std::max(won, reached) * h;
        // The panel is 220 pixels high, so bars above about 91% have less than 20 pixels over them
        // and take the label inside, in the panel's colour.
        const bool inside = barTop - 20 < p.top;
        img.Text(x, inside ? barTop + 18 : barTop - 6, 14, Fixed(100 * l.WinRate(), 0), inside ? kPanel : kInk,
                 Align::Centre);
    }
}

void Scores(plot::PlotImage& img, const Panel& p, const std::vector<LevelSummary>& levels) {
    PanelFrame(img, p, "Mean score of the won runs", "a gap: no run won");
    double top = 0;
    for (const LevelSummary& l : levels) top = std::max(top, l.MeanScore());
    const double step = NiceStep(top * 1.15);
    // Leaves 15% of headroom, then rounds up to a whole step: a best mean of 1000 gives 1150, a
    // step of 500 and a top of 1500. With no wins at all, top becomes one step, so y never divides
    // by zero.
    top = std::max(step, std::ceil(top * 1.15 / step) * step);
    ValueGrid(img, p, top, step, "");
    const auto y = [&](double v) { return p.bottom - float(v / top) * (p.bottom - p.top); };
    // A segment needs wins at both ends, so a level without any breaks the line instead of pulling
    // it down to 0.
    for (size_t i = 1; i < levels.size(); ++i)
        if (levels[i - 1].wins && levels[i].wins)
            img.Line(p.Column(i - 1), y(levels[i - 1].MeanScore()), p.Column(i), y(levels[i].MeanScore()), 3, kScore);
    // A second pass, so the rings and labels lie over all the line segments.
    for (size_t i = 0; i < levels.size(); ++i) {
        if (!levels[i].wins) continue;
        const float cy = y(levels[i].MeanScore());
        img.Disc(p.Column(i), cy, 6, kScore);
        img.Disc(p.Column(i), cy, 3, kPanel);
        img.Text(p.Column(i), cy - 12, 14, Fixed(levels[i].MeanScore(), 0), kInk, Align::Centre);
    }
}

void Deaths(plot::PlotImage& img, const Panel& p, const std::vector<LevelSummary>& levels) {
    PanelFrame(img, p, "Where the deaths happen, along the lane",
               "deaths in each tenth of the lane: the start at the bottom, the end line at the top");
    // Starts at 1 so that share has a valid divisor when nobody died.
    int most = 1;
    for (const LevelSummary& l : levels)
        for (const auto& [tenth, n] : l.deathsByTenth) most = std::max(most, n);
    const float rowH = (p.bottom - p.top) / 10;
    for (int t = 0; t < 10; ++t) {
        // The start of the lane at the bottom, the end line at the top, as the player runs up the screen.
        const float y0 = p.bottom - rowH * float(t + 1);
        img.Text(p.left - 10, y0 + rowH * 0.5f + 5, 14,
                 std::to_string(t * 10) + "-" + std::to_string(t * 10 + 10) + "%", kSoft, Align::Right);
        for (size_t i = 0; i < levels.size(); ++i) {
            const auto it = levels[i].deathsByTenth.find(t);
            const int n = it == levels[i].deathsByTenth.end() ? 0 : it->second;
            const float x0 = p.left + p.column * float(i);
            if (n > 0) {
                // The square root lifts small counts: 1 death against a maximum of 9 gives a share
                // of 0.33, not 0.11, and a mix of 0.43. The 0.15 floor below keeps a single death
                // visible.
                const float share = std::sqrt(float(n) / float(most));
                img.FillRect(x0 + 1, y0 + 1, x0 + p.column - 1, y0 + rowH - 1,
                             plot::Mix(kHeatLow, kHeatHigh, 0.15f + 0.85f * share));
                img.Text(x0 + p.column * 0.5f, y0 + rowH * 0.5f + 5, 14, std::to_string(n),
                         share > 0.55f ? kPanel : kInk, Align::Centre);
            } else {
                img.FillRect(x0 + 1, y0 + 1, x0 + p.column - 1, y0 + rowH - 1, {247, 248, 250});
            }
        }
    }
    // What killed the player: a bar split between the crowd and the obstacles.
    const float barTop = p.bottom + 8, barBottom = p.bottom + 20;
    for (size_t i = 0; i < levels.size(); ++i) {
        int crowd = 0, obstacle = 0;
        // Any killer other than "crowd" counts as an obstacle.
        for (const auto& [who, n] : levels[i].killers) (who == "crowd" ? crowd : obstacle) += n;
        if (crowd + obstacle == 0) continue;
        const float x0 = p.left + p.column * float(i) + 4, x1 = x0 + p.column - 8;
        const float split = x0 + (x1 - x0) * float(crowd) / float(crowd + obstacle);
        img.FillRect(x0, barTop, split, barBottom, kCrowd);
        img.FillRect(split, barTop, x1, barBottom, kObstacle);
    }
    img.Text(p.left - 10, barBottom, 14, "killed by", kSoft, Align::Right);
}

}  // namespace

// Rounded up so the last column is not cut: 19 levels give 150 + 19 * 46 = 1024.
int CurveWidth(size_t levels) { return int(std::ceil(kLeft + kRightPad + ColumnWidth(levels) * float(levels))); }

void DrawCurve(plot::PlotImage& img, const std::vector<LevelSummary>& levels, const std::string& caption) {
    const float column = ColumnWidth(levels.size()), right = kLeft + column * float(levels.size());
    img.Text(kLeft, 46, 30, "Difficulty curve", kInk);
    img.Text(kLeft, 76, 17, caption, kSoft);
    const Panel win{170, 390, kLeft, right, column};
    const Panel score{470, 660, kLeft, right, column};
    const Panel deaths{740, 990, kLeft, right, column};
    WinRates(img, win, levels);
    Scores(img, score, levels);
    Deaths(img, deaths, levels);
    // Level numbers under the last panel, and the legend of the killers.
    for (size_t i = 0; i < levels.size(); ++i) {
        std::string name = levels[i].level;
        // "Level_12" is shown as "12"; a name without the prefix stays whole.
        if (name.rfind("Level_", 0) == 0) name = name.substr(6);
        img.Text(deaths.Column(i), 1040, 16, name, kInk, Align::Centre);
    }
    img.Text(kLeft - 10, 1040, 16, "level", kSoft, Align::Right);
    float x = kLeft;
    img.FillRect(x, 1062, x + 14, 1076, kCrowd);
    // Text's return value moves x on, so the second swatch follows the first label whatever its
    // length.
    x += 20 + img.Text(x + 20, 1075, 15, "a larger character", kInk);
    img.FillRect(x + 20, 1062, x + 34, 1076, kObstacle);
    img.Text(x + 40, 1075, 15, "an obstacle", kInk);
}

}  // namespace bb::validator
