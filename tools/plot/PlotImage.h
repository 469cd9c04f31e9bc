#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bb::plot {

// An RGB colour, 0..255 a channel.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// The colours every plot shares: text, captions, grid lines and the panel behind them.
inline constexpr Rgb kInk{38, 44, 56};
inline constexpr Rgb kSoft{118, 126, 140};
inline constexpr Rgb kGrid{226, 230, 236};
inline constexpr Rgb kPanel{255, 255, 255};

// Where a text's anchor point sits in it.
enum class Align { Left, Centre, Right };

// A picture the tools draw their charts into: filled rectangles, lines and
// discs with soft edges, and text in the game's own font. Written as PNG.
class PlotImage {
public:
    // A width x height picture filled with background. The font is a
    // TrueType file; without one (or one that cannot be read) text is left out
    // and FontError() says why.
    PlotImage(int width, int height, Rgb background, const std::string& fontPath);
    ~PlotImage();
    PlotImage(const PlotImage&) = delete;
    PlotImage& operator=(const PlotImage&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& FontError() const { return fontError_; }

    // Covers the pixel rectangle [x0, x1) x [y0, y1) (fractions blend at the edges).
    void FillRect(float x0, float y0, float x1, float y1, Rgb colour, float alpha = 1.0f);
    // A line of the given width in pixels, with round ends.
    void Line(float x0, float y0, float x1, float y1, float width, Rgb colour, float alpha = 1.0f);
    void Disc(float cx, float cy, float radius, Rgb colour, float alpha = 1.0f);
    // Text of the given pixel height with its baseline at y; returns its width.
    float Text(float x, float y, float pixelHeight, const std::string& text, Rgb colour, Align align = Align::Left);
    float TextWidth(float pixelHeight, const std::string& text) const;
    // The same text turned a quarter left (reading upwards), centred on (cx, cy).
    void TextUp(float cx, float cy, float pixelHeight, const std::string& text, Rgb colour);

    Rgb Pixel(int x, int y) const;
    // The picture as PNG bytes.
    std::vector<unsigned char> Png() const;

private:
    void Blend(int x, int y, Rgb colour, float alpha);
    struct Face;
    int width_, height_;
    std::vector<uint8_t> rgb_;
    std::unique_ptr<Face> face_;
    std::string fontError_;
};

// Mixes a and b, t from 0 (a) to 1 (b).
Rgb Mix(Rgb a, Rgb b, float t);

}  // namespace bb::plot
