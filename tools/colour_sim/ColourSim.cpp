// colour_sim: a sheet of screenshots as they look with typical colour vision
// and with protanopia, deuteranopia and tritanopia, one row a screenshot, for
// checking a palette by eye (docs/COLOURS.md).
//
//   colour_sim OUT.png [--crop Y0 Y1] LABEL=SHOT.png [LABEL=SHOT.png ...]
//
// --crop keeps rows Y0..Y1 of each screenshot (the part worth looking at).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <stb/stb_image.h>

#include "engine/content/ContentRoot.h"
#include "engine/files/SafeFile.h"
#include "engine/render/ColourVision.h"
#include "tools/plot/PlotImage.h"

namespace {

// One screenshot after cropping: height counts the kept rows, and rgb holds three bytes a pixel,
// row after row without padding, which the offset sum in main depends on.
struct Shot {
    std::string label;
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

}  // namespace

// Loads and crops the screenshots in argument order, then paints each one four times across its
// row and writes the sheet. An unreadable screenshot ends the run before anything is written. Bad
// arguments return 2, a failed read or write 1.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: colour_sim OUT.png [--crop Y0 Y1] LABEL=SHOT.png [...]\n");
        return 2;
    }
    const std::string out = argv[1];
    // A negative y1 stands for "down to the last row".
    int y0 = 0, y1 = -1;
    std::vector<Shot> shots;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // The crop applies to the screenshots named after it, so a later --crop changes it for the
        // rest. Without two arguments following, --crop falls through to the check for '=' and is
        // refused.
        if (a == "--crop" && i + 2 < argc) {
            y0 = std::atoi(argv[++i]);
            y1 = std::atoi(argv[++i]);
            continue;
        }
        // Splitting at the first '=' lets the path contain more of them, but not the label.
        const size_t eq = a.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "colour_sim: '%s' is not LABEL=SHOT.png\n", a.c_str());
            return 2;
        }
        Shot s;
        s.label = a.substr(0, eq);
        int channels = 0;
        // The last argument asks for three channels whatever the file holds, so the code below can
        // count on RGB.
        unsigned char* data = stbi_load(a.substr(eq + 1).c_str(), &s.width, &s.height, &channels, 3);
        if (!data) {
            std::fprintf(stderr, "colour_sim: cannot read %s\n", a.substr(eq + 1).c_str());
            return 1;
        }
        // The limits are pulled into the picture and at least one row is kept; Y1 itself is not
        // included. On a 720-row shot, 100 400 keeps 300 rows, and 800 900 keeps just row 719.
        const int top = std::clamp(y0, 0, s.height - 1);
        const int bottom = y1 < 0 ? s.height : std::clamp(y1, top + 1, s.height);
        // The kept rows are copied out before stbi_image_free releases the decoded picture.
        s.rgb.assign(data + size_t(top) * s.width * 3, data + size_t(bottom) * s.width * 3);
        s.height = bottom - top;
        stbi_image_free(data);
        shots.push_back(std::move(s));
    }
    // The column index c picks from both visions and names, so the two lists must stay in the same
    // order.
    const bb::ColourVision visions[] = {bb::ColourVision::Typical, bb::ColourVision::Protanopia,
                                        bb::ColourVision::Deuteranopia, bb::ColourVision::Tritanopia};
    const char* names[] = {"typical vision", "protanopia (no red cones)", "deuteranopia (no green cones)",
                           "tritanopia (no blue cones)"};
    // The first screenshot sets the cell size for the sheet: a larger one is cut at the right and
    // bottom, a smaller one leaves background showing. The fallback of 1 covers a command line
    // that held nothing but --crop.
    const int cellW = shots.empty() ? 1 : shots[0].width, cellH = shots.empty() ? 1 : shots[0].height;
    const int left = 200, top = 50, gap = 10;
    bb::plot::PlotImage sheet(left + 4 * (cellW + gap), top + int(shots.size()) * (cellH + gap), {244, 246, 249},
                              bb::ContentRoot() + "/fonts/DejaVuSans.ttf");
    for (int c = 0; c < 4; ++c)
        sheet.Text(float(left + c * (cellW + gap) + cellW / 2), 32, 17, names[c], {38, 44, 56},
                   bb::plot::Align::Centre);
    for (size_t r = 0; r < shots.size(); ++r) {
        const Shot& s = shots[r];
        const int oy = top + int(r) * (cellH + gap);
        sheet.Text(left - 12, float(oy + cellH / 2), 18, s.label, {38, 44, 56}, bb::plot::Align::Right);
        for (int c = 0; c < 4; ++c)
            for (int y = 0; y < std::min(cellH, s.height); ++y)
                for (int x = 0; x < std::min(cellW, s.width); ++x) {
                    const unsigned char* p = s.rgb.data() + (size_t(y) * s.width + x) * 3;
                    // SeenAs is given channels scaled to 0..1. Its result is scaled back with 0.5
                    // added, because the cast cuts off the fraction: 0.5 becomes 127.5 + 0.5 =
                    // 128, and 1.0 becomes 255.5, stored as 255.
                    const glm::vec3 seen = bb::SeenAs(visions[c], glm::vec3(p[0], p[1], p[2]) / 255.0f);
                    const bb::plot::Rgb px{(unsigned char)(seen.x * 255 + 0.5f), (unsigned char)(seen.y * 255 + 0.5f),
                                           (unsigned char)(seen.z * 255 + 0.5f)};
                    const float fx = float(left + c * (cellW + gap) + x), fy = float(oy + y);
                    sheet.FillRect(fx, fy, fx + 1, fy + 1, px);
                }
    }
    const std::vector<unsigned char> png = sheet.Png();
    std::string error;
    if (!bb::SafeFile::WriteWhole(out, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                                  error)) {
        std::fprintf(stderr, "colour_sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %s (%dx%d)\n", out.c_str(), sheet.Width(), sheet.Height());
    return 0;
}
