// draw_ui: draws the interface's pictures (the icons of the buttons, the hint
// hand, the coin, the star of the celebration and the knocked-out face) into
// PNG files. Every shape is a signed distance field laid down with a pixel of
// smoothing, so each edge is clean; the output is the same on every run.
//
//   draw_ui OUT_DIR            writes OUT_DIR/NAME.png for every picture (content/ui)
//   draw_ui --check DIR        exits 1, naming the picture, when one in DIR is not what it draws now
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine/files/SafeFile.h"

namespace {

constexpr float kPi = 3.14159265f;

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};
Rgba Hex(unsigned rgb, float a = 1.0f) {
    return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f, a};
}

// A distance field: negative inside, in pixels.
using Field = std::function<float(float x, float y)>;

class Picture {
public:
    Picture(int w, int h) : w_(w), h_(h), px_(size_t(w) * size_t(h), Rgba{0, 0, 0, 0}) {}
    int W() const { return w_; }
    int H() const { return h_; }

    // Lays a colour over the picture inside the field, with an edge `soft` pixels wide.
    void Fill(const Field& f, Rgba c, float soft = 1.0f) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float d = f(float(x) + 0.5f, float(y) + 0.5f);
                const float cover = std::clamp(0.5f - d / soft, 0.0f, 1.0f) * c.a;
                if (cover <= 0.0f) continue;
                Rgba& p = px_[size_t(y) * size_t(w_) + size_t(x)];
                const float a = cover + p.a * (1.0f - cover);
                p.r = (c.r * cover + p.r * p.a * (1.0f - cover)) / a;
                p.g = (c.g * cover + p.g * p.a * (1.0f - cover)) / a;
                p.b = (c.b * cover + p.b * p.a * (1.0f - cover)) / a;
                p.a = a;
            }
    }
    std::vector<unsigned char> Bytes() const {
        std::vector<unsigned char> out(px_.size() * 4);
        for (size_t i = 0; i < px_.size(); ++i) {
            const Rgba& p = px_[i];
            out[i * 4 + 0] = (unsigned char)std::lround(std::clamp(p.r, 0.0f, 1.0f) * 255.0f);
            out[i * 4 + 1] = (unsigned char)std::lround(std::clamp(p.g, 0.0f, 1.0f) * 255.0f);
            out[i * 4 + 2] = (unsigned char)std::lround(std::clamp(p.b, 0.0f, 1.0f) * 255.0f);
            out[i * 4 + 3] = (unsigned char)std::lround(std::clamp(p.a, 0.0f, 1.0f) * 255.0f);
        }
        return out;
    }

private:
    int w_, h_;
    std::vector<Rgba> px_;
};

// ---- shapes --------------------------------------------------------------

Field Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
Field RoundBox(float cx, float cy, float hx, float hy, float r) {
    return [=](float x, float y) {
        const float qx = std::abs(x - cx) - (hx - r), qy = std::abs(y - cy) - (hy - r);
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    };
}
Field Capsule(float ax, float ay, float bx, float by, float r) {
    return [=](float x, float y) {
        const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(px - dx * t, py - dy * t) - r;
    };
}
// An arc of the circle (cx, cy, radius) from angle a0 to a1 (radians, y down,
// clockwise from +x), `half` thick each side, with round ends.
Field Arc(float cx, float cy, float radius, float a0, float a1, float half) {
    return [=](float x, float y) {
        float a = std::atan2(y - cy, x - cx);
        // The angle nearest the point's within [a0, a1], going round the circle either way.
        const float mid = 0.5f * (a0 + a1);
        while (a < mid - kPi) a += 2 * kPi;
        while (a > mid + kPi) a -= 2 * kPi;
        const float c = std::clamp(a, a0, a1);
        return std::hypot(x - (cx + radius * std::cos(c)), y - (cy + radius * std::sin(c))) - half;
    };
}
// A polygon, exact distance to its edges, inside by the even-odd rule.
Field Polygon(std::vector<std::pair<float, float>> pts) {
    return [pts = std::move(pts)](float x, float y) {
        float d = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const auto [ax, ay] = pts[j];
            const auto [bx, by] = pts[i];
            const float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
            const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
            if ((ay > y) != (by > y) && x < ax + (bx - ax) * (y - ay) / (by - ay)) inside = !inside;
        }
        return inside ? -d : d;
    };
}
Field Union(std::vector<Field> parts) {
    return [parts = std::move(parts)](float x, float y) {
        float d = 1e9f;
        for (const Field& f : parts) d = std::min(d, f(x, y));
        return d;
    };
}
Field Cut(Field a, Field b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Field Grow(Field a, float by) {
    return [=](float x, float y) { return a(x, y) - by; };
}
Field Move(Field a, float dx, float dy) {
    return [=](float x, float y) { return a(x - dx, y - dy); };
}
Field Stroke(Field a, float half) {
    return [=](float x, float y) { return std::abs(a(x, y)) - half; };
}
Field Clip(Field a, Field within) {
    return [=](float x, float y) { return std::max(a(x, y), within(x, y)); };
}

const Rgba kWhite{1, 1, 1, 1};
const Rgba kDrop{0.05f, 0.07f, 0.16f, 0.30f};  // the soft shadow under a white glyph
const Rgba kInk = Hex(0x1A1F3A);

// A white glyph with a soft shadow a little below it, to sit on a coloured button.
Picture Glyph(int size, const Field& shape) {
    Picture p(size, size);
    p.Fill(Move(Grow(shape, 1.0f), 0, float(size) * 0.035f), kDrop, 4.0f);
    p.Fill(shape, kWhite);
    return p;
}

// ---- the pictures ---------------------------------------------------------

Picture Pause() { return Glyph(128, Union({RoundBox(46, 64, 12, 34, 7), RoundBox(82, 64, 12, 34, 7)})); }

Picture Play() { return Glyph(128, Grow(Polygon({{44, 30}, {98, 64}, {44, 98}}), 8.0f)); }

Field Speaker() { return Grow(Polygon({{20, 52}, {40, 52}, {64, 30}, {64, 98}, {40, 76}, {20, 76}}), 4.0f); }

Picture SoundOn() {
    return Glyph(128, Union({Speaker(), Arc(66, 64, 20, -0.85f, 0.85f, 5.5f), Arc(66, 64, 40, -0.9f, 0.9f, 5.5f)}));
}

Picture SoundOff() { return Glyph(128, Union({Speaker(), Capsule(82, 48, 110, 80, 6), Capsule(110, 48, 82, 80, 6)})); }

Picture Gear() {
    std::vector<Field> parts{Circle(64, 64, 36)};
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * kPi / 4.0f, c = std::cos(a), s = std::sin(a);
        // A tooth: a rounded box along the spoke, in the spoke's own frame.
        parts.push_back([=](float x, float y) {
            const float u = (x - 64) * c + (y - 64) * s, v = -(x - 64) * s + (y - 64) * c;
            return RoundBox(44, 0, 12, 11, 4)(u, v);
        });
    }
    return Glyph(128, Cut(Union(parts), Circle(64, 64, 15)));
}

// The shop sells outfits: a T-shirt.
Picture Shop() {
    const Field shirt = Grow(Polygon({{40, 26},
                                      {54, 22},
                                      {74, 22},
                                      {88, 26},
                                      {114, 46},
                                      {100, 68},
                                      {90, 62},
                                      {90, 106},
                                      {38, 106},
                                      {38, 62},
                                      {28, 68},
                                      {14, 46}}),
                             5.0f);
    return Glyph(128, Cut(shirt, Circle(64, 14, 14)));
}

Picture Retry() {
    // Round the clock from the top, and an arrow head at its end pointing on.
    const Field ring = Arc(64, 68, 34, -kPi * 0.5f + 0.95f, kPi * 1.5f - 0.2f, 8.0f);
    const Field head = Grow(Polygon({{54, 17}, {80, 34}, {54, 51}}), 3.0f);
    return Glyph(128, Union({ring, head}));
}

Picture Coin() {
    Picture p(128, 128);
    const Rgba rim = Hex(0xC9861A), face = Hex(0xFFC93C), light = Hex(0xFFE48A), deep = Hex(0xE0A020);
    p.Fill(Move(Circle(64, 64, 58), 0, 5), kDrop, 4.0f);
    p.Fill(Circle(64, 64, 58), rim);
    p.Fill(Circle(64, 60, 54), face);
    p.Fill(Stroke(Circle(64, 60, 42), 2.5f), deep);
    std::vector<std::pair<float, float>> star;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi * 0.5f + float(i) * kPi / 5.0f, r = i % 2 == 0 ? 28.0f : 12.0f;
        star.push_back({64 + r * std::cos(a), 61 + r * std::sin(a)});
    }
    p.Fill(Grow(Polygon(star), 2.0f), deep);
    p.Fill(Clip(Circle(64, 60, 54), Arc(64, 60, 46, -2.7f, -1.9f, 5.0f)), light);
    return p;
}

Picture Star() {
    Picture p(128, 128);
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi * 0.5f + float(i) * kPi / 5.0f, r = i % 2 == 0 ? 56.0f : 24.0f;
        pts.push_back({64 + r * std::cos(a), 68 + r * std::sin(a)});
    }
    const Field star = Grow(Polygon(pts), 4.0f);
    p.Fill(Grow(star, 4.0f), Hex(0xB8730F));
    p.Fill(star, Hex(0xFFD23F));
    p.Fill(Clip(Move(star, 4, 6), Cut(star, Move(star, -3, -5))), Hex(0xE9A91E));
    p.Fill(Capsule(48, 52, 58, 44, 4.5f), Rgba{1, 1, 1, 0.75f});
    return p;
}

// The hint hand: a pointing finger up, the other fingers folded, the thumb across, a cuff.
Picture Hand() {
    Picture p(128, 176);
    const Rgba skin = Hex(0xFFD3AE), crease = Hex(0xE09E78), outline = Hex(0x3A2230), nail = Hex(0xFFEBDD);
    const Field finger = Capsule(56, 22, 56, 96, 13);
    const Field palm = RoundBox(70, 118, 34, 30, 18);
    const Field f1 = Capsule(66, 92, 94, 92, 11), f2 = Capsule(68, 112, 98, 112, 11),
                f3 = Capsule(68, 130, 94, 132, 10);
    const Field thumb = Capsule(42, 132, 30, 104, 11);
    const Field cuff = RoundBox(72, 158, 32, 14, 6);
    const Field hand = Union({finger, palm, f1, f2, f3, thumb});
    p.Fill(Move(Grow(Union({hand, cuff}), 5.0f), 0, 6), Rgba{0, 0, 0, 0.25f}, 5.0f);
    p.Fill(Grow(Union({hand, cuff}), 5.0f), outline);
    p.Fill(hand, skin);
    for (const Field& f : {f1, f2, f3}) p.Fill(Clip(Stroke(f, 1.6f), Grow(palm, 8.0f)), crease);
    p.Fill(Clip(Stroke(thumb, 1.6f), Grow(palm, 0.0f)), crease);
    p.Fill(RoundBox(56, 24, 7, 9, 6), nail);
    p.Fill(cuff, Hex(0x3D7BFF));
    p.Fill(RoundBox(72, 150, 28, 3, 3), Rgba{1, 1, 1, 0.35f});
    return p;
}

// The lose screen's face: knocked out, with crosses for eyes.
Picture KnockedOut() {
    Picture p(160, 160);
    const Rgba face = Hex(0xFFCF4A), cheek = Hex(0xFF8F6B, 0.55f), shade = Hex(0xF0A82E);
    p.Fill(Move(Circle(80, 80, 66), 0, 6), kDrop, 5.0f);
    p.Fill(Circle(80, 80, 70), kInk);
    p.Fill(Circle(80, 80, 64), face);
    p.Fill(Clip(Circle(80, 80, 64), Cut(Circle(80, 80, 64), Circle(74, 72, 60))), shade);
    for (float ex : {54.0f, 106.0f}) {
        p.Fill(Capsule(ex - 11, 62, ex + 11, 82, 5), kInk);
        p.Fill(Capsule(ex + 11, 62, ex - 11, 82, 5), kInk);
    }
    p.Fill(Circle(40, 98, 10), cheek);
    p.Fill(Circle(120, 98, 10), cheek);
    p.Fill(RoundBox(80, 110, 14, 11, 10), kInk);
    p.Fill(RoundBox(80, 114, 8, 5, 5), Hex(0xE8505B));
    return p;
}

struct Entry {
    const char* name;
    Picture (*draw)();
};
const Entry kPictures[] = {
    {"pause", Pause},
    {"play", Play},
    {"sound_on", SoundOn},
    {"sound_off", SoundOff},
    {"gear", Gear},
    {"shop", Shop},
    {"retry", Retry},
    {"coin", Coin},
    {"star", Star},
    {"hand", Hand},
    {"knocked_out", KnockedOut},
};

std::string Png(const Picture& p) {
    std::string png;
    const std::vector<unsigned char> bytes = p.Bytes();
    stbi_write_png_to_func(
        [](void* context, void* data, int n) { static_cast<std::string*>(context)->append((const char*)data, n); },
        &png, p.W(), p.H(), 4, bytes.data(), p.W() * 4);
    return png;
}

// Whether the PNG at path holds exactly this picture's pixels (the encoder may differ, the pixels may not).
bool Same(const std::string& path, const Picture& p, std::string& why) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        why = "cannot read it (" + std::string(stbi_failure_reason()) + ")";
        return false;
    }
    const std::vector<unsigned char> want = p.Bytes();
    const bool same = w == p.W() && h == p.H() && std::equal(want.begin(), want.end(), data);
    stbi_image_free(data);
    if (!same) why = "its pixels differ from what tools/draw_ui draws (run scripts/make_ui.sh)";
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: draw_ui OUT_DIR | draw_ui --check DIR\n");
        return 2;
    }
    const std::string dir = argv[argc - 1];
    int failed = 0;
    for (const Entry& e : kPictures) {
        const Picture p = e.draw();
        const std::string path = dir + "/" + e.name + ".png";
        std::string error;
        if (check) {
            if (!Same(path, p, error)) {
                std::fprintf(stderr, "draw_ui: %s: %s\n", path.c_str(), error.c_str());
                ++failed;
            }
        } else if (!bb::SafeFile::WriteWhole(path, Png(p), error)) {
            std::fprintf(stderr, "draw_ui: %s\n", error.c_str());
            return 1;
        }
    }
    return failed ? 1 : 0;
}
