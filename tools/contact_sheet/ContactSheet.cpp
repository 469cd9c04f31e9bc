// contact_sheet: lays screenshots out on one sheet, a caption under each, and
// refuses a shot that is blank (one colour, or nearly): the screenshot sheet
// of docs/SCREENSHOTS.md (scripts/screenshots.py).
//
//   contact_sheet OUT.png [--columns N] [--cell W] [--thumbs DIR] [--title TEXT] CAPTION=SHOT.png [...]
//
// Every shot is scaled down to W pixels wide (an average over the source
// pixels each output pixel covers); --thumbs also writes each one, so scaled,
// as DIR/<its file name>. Exit codes: 0 written, 1 a shot unreadable or blank
// or a file not written, 2 bad usage.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <stb/stb_image.h>

#include "engine/content/ContentRoot.h"
#include "engine/files/SafeFile.h"
#include "tools/plot/PlotImage.h"

namespace {

using bb::plot::Rgb;

// Pixels lie row after row, three bytes each, so rgb must hold width * height * 3 bytes. At does
// no range check: x and y have to be inside the picture.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    Rgb At(int x, int y) const {
        const unsigned char* p = rgb.data() + (size_t(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
};

// The load loop in main fills full, and small only once the shot has passed the blank test; the
// layout reads small alone.
struct Shot {
    std::string caption, file;
    Picture full, small;
};

// Below this spread of brightness (0..255) a picture is one flat colour: a
// window that drew nothing, a screen left black or white.
constexpr double kBlankSpread = 6.0;

double BrightnessSpread(const Picture& p) {
    double sum = 0, sum2 = 0;
    const size_t n = size_t(p.width) * p.height;
    for (size_t i = 0; i < n; ++i) {
        const double l = 0.2126 * p.rgb[i * 3] + 0.7152 * p.rgb[i * 3 + 1] + 0.0722 * p.rgb[i * 3 + 2];
        sum += l;
        sum2 += l * l;
    }
    const double mean = sum / double(n);
    // Rounding can take the difference just below zero for a flat picture. Without the clamp the
    // root would be NaN, which compares false against kBlankSpread, and the blank shot would pass.
    return std::sqrt(std::max(0.0, sum2 / double(n) - mean * mean));
}

// Each output pixel is the mean of the source pixels it covers (fractions weighted).
Picture ScaleDown(const Picture& in, int width) {
    Picture out;
    // A shot narrower than the cell keeps its own width; nothing is enlarged.
    out.width = std::min(width, in.width);
    // The height follows the width actually used: 1080x1920 at 216 wide becomes 216x384. A very
    // wide, low shot still keeps one row.
    out.height = std::max(1, int(std::lround(double(in.height) * out.width / in.width)));
    out.rgb.resize(size_t(out.width) * out.height * 3);
    const double sx = double(in.width) / out.width, sy = double(in.height) / out.height;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // The source area under this output pixel. Going from 3 pixels wide to 2, sx is 1.5:
            // output 0 takes source 0 whole and half of source 1, output 1 takes the other half
            // and source 2.
            const double x0 = x * sx, x1 = x0 + sx, y0 = y * sy, y1 = y0 + sy;
            double acc[3] = {0, 0, 0}, weight = 0;
            // Rounding may put y1 a hair past the last row, and ceil would then step outside the
            // picture; the min stops that, as it does for columns below.
            for (int v = int(y0); v < std::min(in.height, int(std::ceil(y1))); ++v) {
                const double wy = std::min(y1, v + 1.0) - std::max(y0, double(v));
                for (int u = int(x0); u < std::min(in.width, int(std::ceil(x1))); ++u) {
                    const double w = wy * (std::min(x1, u + 1.0) - std::max(x0, double(u)));
                    const unsigned char* p = in.rgb.data() + (size_t(v) * in.width + u) * 3;
                    for (int c = 0; c < 3; ++c) acc[c] += w * p[c];
                    weight += w;
                }
            }
            // Dividing by the weight really gathered, not by sx * sy, keeps this a true mean when
            // the area was clipped at an edge.
            for (int c = 0; c < 3; ++c)
                out.rgb[(size_t(y) * out.width + x) * 3 + c] = (unsigned char)std::lround(acc[c] / weight);
        }
    return out;
}

bool Write(const std::string& file, const bb::plot::PlotImage& image) {
    const std::vector<unsigned char> png = image.Png();
    std::string error;
    if (bb::SafeFile::WriteWhole(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error))
        return true;
    std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
    return false;
}

// Draws each pixel as a one-unit square, with the picture's top left corner at (ox, oy).
void Blit(bb::plot::PlotImage& onto, const Picture& p, int ox, int oy) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            onto.FillRect(float(ox + x), float(oy + y), float(ox + x + 1), float(oy + y + 1), p.At(x, y));
}

// Returns the bad-usage exit code so that main can print and leave in one statement.
int Usage(const char* why) {
    std::fprintf(stderr,
                 "contact_sheet: %s\nusage: contact_sheet OUT.png [--columns N] [--cell W] [--thumbs DIR] "
                 "[--title TEXT] CAPTION=SHOT.png [...]\n",
                 why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage("nothing to lay out");
    const std::string out = argv[1];
    int columns = 4, cell = 216;
    std::string thumbs, title;
    std::vector<Shot> shots;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given last, without its value, matches none of the option branches and ends as
        // a usage error, having no '=' in it.
        const bool hasValue = i + 1 < argc;
        if (a == "--columns" && hasValue) {
            // atoi gives 0 for text that is not a number, which the range check then refuses.
            columns = std::atoi(argv[++i]);
            if (columns < 1 || columns > 20) return Usage("--columns must be 1 to 20");
        } else if (a == "--cell" && hasValue) {
            cell = std::atoi(argv[++i]);
            if (cell < 16 || cell > 2000) return Usage("--cell must be 16 to 2000 pixels");
        } else if (a == "--thumbs" && hasValue) {
            thumbs = argv[++i];
        } else if (a == "--title" && hasValue) {
            title = argv[++i];
        } else if (const size_t eq = a.find('='); eq != std::string::npos && eq > 0 && eq + 1 < a.size()) {
            // Splits at the first '=', so a path may contain one but a caption may not: A=b=c.png
            // is caption A, file b=c.png.
            shots.push_back({a.substr(0, eq), a.substr(eq + 1), {}, {}});
        } else {
            return Usage(("'" + a + "' is not CAPTION=SHOT.png or an option").c_str());
        }
    }
    if (shots.empty()) return Usage("no shots");

    // Failures are counted rather than returned at once, so one run names every bad shot; nothing
    // is written if there was one.
    int failed = 0;
    for (Shot& s : shots) {
        int channels = 0;
        // The final 3 has stb convert grey or RGBA files to the three bytes a pixel that Picture
        // expects.
        unsigned char* data = stbi_load(s.file.c_str(), &s.full.width, &s.full.height, &channels, 3);
        if (!data) {
            std::fprintf(stderr, "contact_sheet: cannot read %s (%s)\n", s.file.c_str(), stbi_failure_reason());
            ++failed;
            continue;
        }
        s.full.rgb.assign(data, data + size_t(s.full.width) * s.full.height * 3);
        stbi_image_free(data);
        const double spread = BrightnessSpread(s.full);
        if (spread < kBlankSpread) {
            std::fprintf(stderr, "contact_sheet: %s (%s) is blank: brightness spread %.1f, under %.1f\n",
                         s.file.c_str(), s.caption.c_str(), spread, kBlankSpread);
            ++failed;
            continue;
        }
        s.small = ScaleDown(s.full, cell);
        std::printf("%s: %dx%d, brightness spread %.1f\n", s.file.c_str(), s.full.width, s.full.height, spread);
    }
    if (failed) return 1;

    const std::string font = bb::ContentRoot() + "/fonts/DejaVuSans.ttf";
    if (!thumbs.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(thumbs, ec);
        for (const Shot& s : shots) {
            bb::plot::PlotImage t(s.small.width, s.small.height, {0, 0, 0}, font);
            Blit(t, s.small, 0, 0);
            // Only the file name is kept, so shots from different folders need different names
            // here.
            if (!Write(thumbs + "/" + std::filesystem::path(s.file).filename().string(), t)) return 1;
        }
    }

    int cellH = 0;
    for (const Shot& s : shots) cellH = std::max(cellH, s.small.height);
    const int gap = 14, captionH = 30, top = title.empty() ? gap : 46;
    // Rounds up: 5 shots in 4 columns make (5 + 3) / 4 = 2 rows.
    const int rows = (int(shots.size()) + columns - 1) / columns;
    // With fewer shots than columns the sheet narrows to fit them.
    const int cols = std::min(columns, int(shots.size()));
    // Each cell brings its own trailing gap, and the leading one is added once: 4 columns of 216
    // give 14 + 4 * 230 = 934 pixels.
    bb::plot::PlotImage sheet(gap + cols * (cell + gap), top + rows * (cellH + captionH + gap), {244, 246, 249}, font);
    // A font problem is only reported; the sheet is still written.
    if (!sheet.FontError().empty()) std::fprintf(stderr, "contact_sheet: no captions: %s\n", sheet.FontError().c_str());
    if (!title.empty()) sheet.Text(float(gap), 31, 20, title, bb::plot::kInk);
    for (size_t i = 0; i < shots.size(); ++i) {
        const int ox = gap + int(i % size_t(columns)) * (cell + gap);
        const int oy = top + int(i / size_t(columns)) * (cellH + captionH + gap);
        // The frame is a filled box one pixel larger on every side, so it must come before the
        // Blit that covers its middle.
        sheet.FillRect(float(ox - 1), float(oy - 1), float(ox + shots[i].small.width + 1),
                       float(oy + shots[i].small.height + 1), {200, 205, 214});
        Blit(sheet, shots[i].small, ox, oy);
        // Placed by the cell, not the shot, so captions in a row line up even when the shots
        // differ in height.
        sheet.Text(float(ox + cell / 2), float(oy + cellH + 21), 15, shots[i].caption, bb::plot::kInk,
                   bb::plot::Align::Centre);
    }
    if (!Write(out, sheet)) return 1;
    std::printf("wrote %s (%dx%d, %zu shots)\n", out.c_str(), sheet.Width(), sheet.Height(), shots.size());
    return 0;
}
