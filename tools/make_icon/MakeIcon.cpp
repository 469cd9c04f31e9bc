// make_icon: draws the game's icon, a portrait lane seen from behind the
// runner with food discs ahead and a larger rival under its danger sign, into
// PNGs of the sizes asked for. The build runs it; nothing is drawn by hand.
//
//   make_icon OUT_DIR SIZE [SIZE ...]    writes OUT_DIR/bigbump-SIZE.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/files/SafeFile.h"

namespace {

struct Colour {
    float r, g, b;
};

Colour Mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Signed distances in icon units (the icon spans 0..1, y down); negative inside.
float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float RoundedBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::abs(x - cx) - hw + r, qy = std::abs(y - cy) - hh + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - r;
}

// The lane: a trapezoid narrowing towards the horizon.
float Lane(float x, float y) {
    const float top = 0.30f, bottom = 1.02f;
    const float t = std::clamp((y - top) / (bottom - top), 0.0f, 1.0f);
    const float half = 0.07f + 0.36f * t;
    return std::max({std::abs(x - 0.5f) - half, top - y, y - bottom});
}

float Triangle(float x, float y, float cx, float cy, float size) {
    // An upward triangle of the given height.
    const float k = std::sqrt(3.0f);
    float px = std::abs(x - cx), py = y - cy - size / 3;
    py = -py;
    const float d = std::max(px * k * 0.5f + py * 0.5f, -py) - size / 3;
    return d;
}

// The colour of one point of the icon, from back to front, and whether it is inside the rounded tile.
Colour Paint(float x, float y, float& alpha) {
    const float tile = RoundedBox(x, y, 0.5f, 0.5f, 0.5f, 0.5f, 0.2f);
    alpha = tile < 0 ? 1.0f : 0.0f;
    Colour c = Mix({0.27f, 0.60f, 0.97f}, {0.78f, 0.92f, 1.0f}, std::clamp((y - 0.05f) / 0.25f, 0.0f, 1.0f));
    if (y > 0.30f) c = Mix({0.20f, 0.62f, 0.42f}, {0.12f, 0.48f, 0.32f}, (y - 0.30f) / 0.7f);
    if (Lane(x, y) < 0) {
        c = Mix({0.86f, 0.88f, 0.92f}, {0.97f, 0.97f, 0.99f}, (y - 0.30f) / 0.7f);
        // Lane stripes.
        const float stripe = std::fmod((y - 0.30f) * (8.0f - 4.0f * y), 1.0f);
        if (std::abs(x - 0.5f) < 0.008f + 0.012f * y && stripe < 0.45f) c = {0.80f, 0.83f, 0.88f};
    }
    // Food ahead: small friends on green discs.
    const struct { float x, y, r; } food[] = {{0.40f, 0.47f, 0.030f}, {0.58f, 0.42f, 0.024f}, {0.33f, 0.60f, 0.040f}};
    for (const auto& f : food) {
        if (std::hypot((x - f.x) / 1.0f, (y - f.y - f.r * 0.9f) / 0.45f) < f.r * 1.6f) c = {0.25f, 0.80f, 0.35f};
        if (Capsule(x, y, f.x, f.y, f.x, f.y + f.r * 0.6f, f.r * 0.7f) < 0) c = {0.98f, 0.98f, 1.0f};
        if (Circle(x, y, f.x, f.y - f.r * 1.1f, f.r * 0.55f) < 0) c = {0.98f, 0.98f, 1.0f};
    }
    // A larger rival under its danger sign.
    const float rx = 0.66f, ry = 0.52f;
    if (Capsule(x, y, rx, ry, rx, ry + 0.07f, 0.055f) < 0) c = {0.55f, 0.36f, 0.78f};
    if (Circle(x, y, rx, ry - 0.07f, 0.040f) < 0) c = {0.55f, 0.36f, 0.78f};
    if (Triangle(x, y, rx, ry - 0.19f, 0.085f) < 0) c = {0.95f, 0.22f, 0.20f};
    if (Capsule(x, y, rx, ry - 0.205f, rx, ry - 0.175f, 0.0065f) < 0 || Circle(x, y, rx, ry - 0.157f, 0.0075f) < 0)
        c = {1, 1, 1};
    // The runner, from behind, big in front.
    const float px = 0.46f, py = 0.80f;
    const float shadow = std::hypot((x - px) / 1.0f, (y - (py + 0.16f)) / 0.3f);
    if (shadow < 0.14f) c = Mix(c, {0, 0, 0}, 0.25f * (1 - shadow / 0.14f));
    if (Capsule(x, y, px - 0.045f, py + 0.06f, px - 0.06f, py + 0.16f, 0.035f) < 0 ||
        Capsule(x, y, px + 0.045f, py + 0.06f, px + 0.07f, py + 0.15f, 0.035f) < 0)
        c = {0.18f, 0.22f, 0.35f};
    if (Capsule(x, y, px, py - 0.02f, px, py + 0.06f, 0.095f) < 0) c = {1.0f, 0.62f, 0.12f};
    if (Capsule(x, y, px - 0.10f, py - 0.04f, px - 0.17f, py + 0.05f, 0.030f) < 0 ||
        Capsule(x, y, px + 0.10f, py - 0.04f, px + 0.18f, py - 0.10f, 0.030f) < 0)
        c = {1.0f, 0.62f, 0.12f};
    if (Circle(x, y, px, py - 0.15f, 0.075f) < 0) c = {0.99f, 0.80f, 0.62f};
    if (Circle(x, y, px, py - 0.17f, 0.078f) < 0 && y < py - 0.17f) c = {0.35f, 0.20f, 0.12f};
    return c;
}

std::vector<unsigned char> Draw(int size) {
    constexpr int kSub = 4;  // samples a side in each pixel
    std::vector<unsigned char> rgba(size_t(size) * size_t(size) * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const float x = (float(px) + (float(sx) + 0.5f) / kSub) / float(size);
                    const float y = (float(py) + (float(sy) + 0.5f) / kSub) / float(size);
                    float alpha = 0;
                    const Colour c = Paint(x, y, alpha);
                    r += c.r * alpha;
                    g += c.g * alpha;
                    b += c.b * alpha;
                    a += alpha;
                }
            unsigned char* out = rgba.data() + (size_t(py) * size_t(size) + size_t(px)) * 4;
            const float n = kSub * kSub;
            // Straight (not premultiplied) colour, as PNG keeps it.
            out[0] = a > 0 ? (unsigned char)std::lround(255 * std::min(1.0f, r / a)) : 0;
            out[1] = a > 0 ? (unsigned char)std::lround(255 * std::min(1.0f, g / a)) : 0;
            out[2] = a > 0 ? (unsigned char)std::lround(255 * std::min(1.0f, b / a)) : 0;
            out[3] = (unsigned char)std::lround(255 * a / n);
        }
    return rgba;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icon OUT_DIR SIZE [SIZE ...]\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*end || size < 16 || size > 1024) {
            std::fprintf(stderr, "make_icon: a size is 16 to 1024 pixels, not '%s'\n", argv[i]);
            return 2;
        }
        const std::vector<unsigned char> rgba = Draw(int(size));
        std::string png;
        stbi_write_png_to_func(
            [](void* context, void* data, int n) { static_cast<std::string*>(context)->append((const char*)data, n); },
            &png, int(size), int(size), 4, rgba.data(), int(size) * 4);
        const std::string path = std::string(argv[1]) + "/bigbump-" + std::to_string(size) + ".png";
        std::string error;
        if (!bb::SafeFile::WriteWhole(path, png, error)) {
            std::fprintf(stderr, "make_icon: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
