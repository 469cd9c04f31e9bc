/*
 * Rasterises shapes and text in software into one RGB byte buffer and encodes it as PNG. Shapes
 * and glyphs work out how much of each pixel they cover and hand that to Blend, which clips to the
 * picture and mixes the colour over what is there, so later drawing lies on top. The constructor
 * loads the font once; the text methods share it and do nothing when it failed to load.
 */
#include "tools/plot/PlotImage.h"

#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace bb::plot {

struct PlotImage::Face {
    // info keeps a raw pointer into these bytes, so they must live as long as info and not be
    // reallocated.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

namespace {
float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Decodes one UTF-8 code point at text[i], moving i past it ('?' for a bad byte).
uint32_t NextCodepoint(const std::string& text, size_t& i) {
    // The caller guarantees i < text.size().
    const auto c = uint8_t(text[i++]);
    if (c < 0x80) return c;
    // The lead byte tells how many continuation bytes follow; -1 marks a stray continuation byte.
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (more < 0) return '?';
    // The mask drops the length bits. For C3 A9, 0xC3 & 0x1F is 3, then 3 << 6 | 0x29 gives 0xE9.
    uint32_t cp = c & (0x3F >> more);
    for (; more > 0; --more) {
        // The offending byte is not consumed, so decoding resumes with it as a new lead byte.
        if (i >= text.size() || (uint8_t(text[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (uint8_t(text[i++]) & 0x3F);
    }
    return cp;
}
}  // namespace

Rgb Mix(Rgb a, Rgb b, float t) {
    t = Clamp01(t);
    // Works in float because y - x may be negative; 200 to 100 at t = 0.25 gives 175.
    auto m = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(float(x) + (float(y) - float(x)) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

PlotImage::PlotImage(int width, int height, Rgb background, const std::string& fontPath)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    rgb_.resize(size_t(width_) * size_t(height_) * 3);
    // Filled before the font is tried, so a font failure still leaves a picture that can be drawn
    // into.
    for (size_t i = 0; i < rgb_.size(); i += 3) {
        rgb_[i] = background.r;
        rgb_[i + 1] = background.g;
        rgb_[i + 2] = background.b;
    }
    std::ifstream in(fontPath, std::ios::binary);
    if (!in) {
        fontError_ = "cannot read the font " + fontPath;
        return;
    }
    auto face = std::make_unique<Face>();
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = face->data.size() > 12 ? stbtt_GetFontOffsetForIndex(face->data.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        fontError_ = fontPath + " is not a TrueType font";
        return;
    }
    // Set only once the font has parsed, so a non-null face_ means text can be drawn.
    face_ = std::move(face);
}

// Defined here because unique_ptr needs the complete Face to delete it, and the header only
// declares it.
PlotImage::~PlotImage() = default;

void PlotImage::Blend(int x, int y, Rgb c, float alpha) {
    // Callers such as Text rely on this clipping for glyphs that run over an edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0.0f) return;
    uint8_t* p = rgb_.data() + (size_t(y) * size_t(width_) + size_t(x)) * 3;
    const Rgb mixed = Mix({p[0], p[1], p[2]}, c, alpha);
    p[0] = mixed.r;
    p[1] = mixed.g;
    p[2] = mixed.b;
}

Rgb PlotImage::Pixel(int x, int y) const {
    // Outside the picture the answer is black.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const uint8_t* p = rgb_.data() + (size_t(y) * size_t(width_) + size_t(x)) * 3;
    return {p[0], p[1], p[2]};
}

void PlotImage::FillRect(float x0, float y0, float x1, float y1, Rgb colour, float alpha) {
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    const int ix0 = std::max(0, int(std::floor(x0))), ix1 = std::min(width_, int(std::ceil(x1)));
    const int iy0 = std::max(0, int(std::floor(y0))), iy1 = std::min(height_, int(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y) {
        // The share of this pixel row the rectangle covers. Along either axis, an extent from 1.25
        // to 3.5 gives pixels 1, 2 and 3 the weights 0.75, 1 and 0.5.
        const float cy = Clamp01(std::min(y1, float(y + 1)) - std::max(y0, float(y)));
        for (int x = ix0; x < ix1; ++x) {
            const float cx = Clamp01(std::min(x1, float(x + 1)) - std::max(x0, float(x)));
            Blend(x, y, colour, alpha * cx * cy);
        }
    }
}

void PlotImage::Line(float x0, float y0, float x1, float y1, float width, Rgb colour, float alpha) {
    const float r = width * 0.5f;
    const int ix0 = std::max(0, int(std::floor(std::min(x0, x1) - r - 1)));
    const int ix1 = std::min(width_ - 1, int(std::ceil(std::max(x0, x1) + r + 1)));
    const int iy0 = std::max(0, int(std::floor(std::min(y0, y1) - r - 1)));
    const int iy1 = std::min(height_ - 1, int(std::ceil(std::max(y0, y1) + r + 1)));
    const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // The nearest point on the segment, clamped to its ends, which makes them round. A
            // zero-length line takes t = 0 and so avoids dividing by zero; Disc depends on this.
            const float t = len2 > 0 ? Clamp01(((px - x0) * dx + (py - y0) * dy) / len2) : 0.0f;
            const float d = std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
            // Fades over one pixel around the edge: at width 4, a distance of 1.5 is full, 2 is
            // half and 2.5 is nothing.
            Blend(x, y, colour, alpha * Clamp01(r + 0.5f - d));
        }
}

void PlotImage::Disc(float cx, float cy, float radius, Rgb colour, float alpha) {
    Line(cx, cy, cx, cy, radius * 2, colour, alpha);
}

float PlotImage::TextWidth(float pixelHeight, const std::string& text) const {
    if (!face_) return 0;
    const float scale = stbtt_ScaleForPixelHeight(&face_->info, pixelHeight);
    float w = 0;
    for (size_t i = 0; i < text.size();) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&face_->info, int(NextCodepoint(text, i)), &advance, &bearing);
        // Sums plain advances without kerning, just as Text moves its pen, so alignment matches
        // what is drawn.
        w += float(advance) * scale;
    }
    return w;
}

float PlotImage::Text(float x, float y, float pixelHeight, const std::string& text, Rgb colour, Align align) {
    if (!face_) return 0;
    const float width = TextWidth(pixelHeight, text);
    if (align == Align::Centre) x -= width * 0.5f;
    if (align == Align::Right) x -= width;
    const float scale = stbtt_ScaleForPixelHeight(&face_->info, pixelHeight);
    float pen = x;
    for (size_t i = 0; i < text.size();) {
        const int cp = int(NextCodepoint(text, i));
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&face_->info, cp, &advance, &bearing);
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // The pen's fraction is rendered into the glyph, keeping spacing even; vertically the
        // baseline snaps to a whole pixel.
        const float shift = pen - std::floor(pen);
        unsigned char* bitmap =
            stbtt_GetCodepointBitmapSubpixel(&face_->info, scale, scale, shift, 0.0f, cp, &w, &h, &xoff, &yoff);
        const int ox = int(std::floor(pen)) + xoff, oy = int(std::lround(y)) + yoff;
        // The bitmap holds coverage from 0 to 255, used as alpha. A glyph without an outline, such
        // as a space, has no pixels but still advances the pen.
        for (int by = 0; by < h; ++by)
            for (int bx = 0; bx < w; ++bx) Blend(ox + bx, oy + by, colour, float(bitmap[by * w + bx]) / 255.0f);
        stbtt_FreeBitmap(bitmap, nullptr);
        pen += float(advance) * scale;
    }
    return width;
}

void PlotImage::TextUp(float cx, float cy, float pixelHeight, const std::string& text, Rgb colour) {
    if (!face_) return;
    // Drawn level into a picture of its own, then copied in turned a quarter.
    const int w = int(std::ceil(TextWidth(pixelHeight, text))) + 2, h = int(std::ceil(pixelHeight * 1.3f));
    PlotImage strip(w, h, {0, 0, 0}, "");
    strip.face_ = std::make_unique<Face>(*face_);
    // The copied info still points at this picture's font bytes, so it is aimed at the strip's own
    // copy.
    strip.face_->info.data = strip.face_->data.data();
    // White on black, so any channel of the strip reads back as coverage. The baseline at
    // pixelHeight leaves the remaining 0.3 of the height for descenders.
    strip.Text(1, pixelHeight, pixelHeight, text, {255, 255, 255});
    const int left = int(std::lround(cx - float(h) * 0.5f)), top = int(std::lround(cy - float(w) * 0.5f));
    // Strip columns become rows from the bottom up: with w = 50, column 0 lands on top + 49 and
    // column 49 on top.
    for (int sy = 0; sy < h; ++sy)
        for (int sx = 0; sx < w; ++sx) Blend(left + sy, top + (w - 1 - sx), colour, float(strip.Pixel(sx, sy).r) / 255);
}

std::vector<unsigned char> PlotImage::Png() const {
    std::vector<unsigned char> out;
    // The encoder hands its output to the callback, which appends it; if encoding fails, out stays
    // empty. Rows are packed without padding, hence the stride of width_ * 3.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<unsigned char>*>(context);
            bytes->insert(bytes->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        },
        &out, width_, height_, 3, rgb_.data(), width_ * 3);
    return out;
}

}  // namespace bb::plot
