#include "engine/ui/UiRoundedBox.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "engine/core/reflection/TypeBuilder.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<UiRoundedBox>("UiRoundedBox")
                            .Field<glm::vec4>("color", &UiRoundedBox::color, FieldHint::Color)
                            .Field<bool>("raycastTarget", &UiRoundedBox::raycastTarget)
                            .Field("radius", &UiRoundedBox::radius)
                            .Field<glm::vec4>("edgeColor", &UiRoundedBox::edgeColor, FieldHint::Color)
                            .Field("edgeDepth", &UiRoundedBox::edgeDepth)
                            .Field<glm::vec4>("borderColor", &UiRoundedBox::borderColor, FieldHint::Color)
                            .Field("borderWidth", &UiRoundedBox::borderWidth)
                            .Field<glm::vec4>("shadowColor", &UiRoundedBox::shadowColor, FieldHint::Color)
                            .Field("shadowOffset", &UiRoundedBox::shadowOffset)
                            .Field("shadowBlur", &UiRoundedBox::shadowBlur)
                            .Field("shine", &UiRoundedBox::shine)
                            .Done();

// Disc radii of the pictures, in texels: a corner is drawn from the smallest
// one at least its size, so the one-texel soft rim is never stretched more
// than twice.
constexpr std::array<int, 6> kRadii = {4, 8, 16, 32, 64, 128};

// A white picture on a square of side 2r whose alpha is `coverage` of each
// texel's distance from the centre, in texels.
template <typename Coverage>
std::shared_ptr<const UiTexture> RoundPicture(int r, Coverage coverage) {
    auto t = std::make_shared<UiTexture>();
    t->width = t->height = 2 * r;
    t->pixels.assign(size_t(4 * r * r) * 4, 255);
    for (int y = 0; y < 2 * r; ++y)
        for (int x = 0; x < 2 * r; ++x) {
            const float d = std::hypot(float(x) + 0.5f - float(r), float(y) + 0.5f - float(r));
            t->pixels[(size_t(y) * size_t(2 * r) + size_t(x)) * 4 + 3] = uint8_t(std::lround(coverage(d) * 255.0f));
        }
    return t;
}

// A disc filling its square: hard with a one-texel anti-aliased rim, or soft
// (the shadow: opaque at the centre, fading smoothly to clear at the rim).
std::shared_ptr<const UiTexture> Disc(int r, bool soft) {
    return RoundPicture(r, [r, soft](float d) {
        if (!soft) return std::clamp(float(r) - d + 0.5f, 0.0f, 1.0f);
        const float s = std::clamp(1.0f - d / float(r), 0.0f, 1.0f);
        return s * s * (3.0f - 2.0f * s);
    });
}

const std::shared_ptr<const UiTexture>& DiscFor(float cornerPixels, bool soft) {
    // Immutable once drawn, so every context shares one copy of each.
    static const auto discs = [] {
        std::array<std::shared_ptr<const UiTexture>, kRadii.size()> d;
        for (size_t i = 0; i < kRadii.size(); ++i) d[i] = Disc(kRadii[i], false);
        return d;
    }();
    static const std::shared_ptr<const UiTexture> shadow = Disc(32, true);
    if (soft) return shadow;
    for (size_t i = 0; i < kRadii.size(); ++i)
        if (float(kRadii[i]) >= cornerPixels) return discs[i];
    return discs.back();
}
}  // namespace

namespace {
// A ring of radius r texels, `stroke` texels wide inside its rim, on a square of side 2r.
std::shared_ptr<const UiTexture> Ring(int r, int stroke) {
    return RoundPicture(r, [r, stroke](float d) {
        const float outer = std::clamp(float(r) - d + 0.5f, 0.0f, 1.0f);
        const float inner = std::clamp(float(r - stroke) - d + 0.5f, 0.0f, 1.0f);
        return outer - inner;
    });
}

// Nine quads of a picture cut at its middle: corners of c pixels, the rest stretched; without
// `middle`, eight (an outline's middle is clear).
void EmitNine(UiDrawList& out, glm::vec2 min, glm::vec2 max, float c, glm::vec4 color,
              const std::shared_ptr<const UiTexture>& picture, bool middle = true) {
    const float xs[4] = {min.x, min.x + c, max.x - c, max.x};
    const float ys[4] = {min.y, min.y + c, max.y - c, max.y};
    const float uv[4] = {0.0f, 0.5f, 0.5f, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j] || (!middle && i == 1 && j == 1)) continue;
            UiQuad q;
            q.min = {xs[i], ys[j]};
            q.max = {xs[i + 1], ys[j + 1]};
            q.color = color;
            q.texture = picture;
            q.uvMin = {uv[i], uv[j]};
            q.uvMax = {uv[i + 1], uv[j + 1]};
            out.quads.push_back(std::move(q));
        }
}
}  // namespace

void UiRoundedBox::EmitRing(UiDrawList& out, glm::vec2 min, glm::vec2 max, float cornerPixels, float strokePixels,
                            glm::vec4 color) {
    if (max.x <= min.x || max.y <= min.y || color.a <= 0.0f || strokePixels <= 0.0f) return;
    const float half = std::min((max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f);
    // Corners at least the stroke's size, so that the straight sides keep its width.
    const float c = std::min(std::max(cornerPixels, strokePixels), half);
    const int r = kRadii[size_t(std::find_if(kRadii.begin(), kRadii.end() - 1, [&](int k) { return float(k) >= c; }) -
                                kRadii.begin())];
    const int stroke = std::clamp(int(std::lround(strokePixels * float(r) / c)), 1, r);
    // Drawn once per radius and stroke, then shared (a focus frame asks for a few at most).
    static std::map<std::pair<int, int>, std::shared_ptr<const UiTexture>> rings;
    std::shared_ptr<const UiTexture>& ring = rings[{r, stroke}];
    if (!ring) ring = Ring(r, stroke);
    EmitNine(out, min, max, c, color, ring, false);
}

void UiRoundedBox::EmitBox(UiDrawList& out, glm::vec2 min, glm::vec2 max, float cornerPixels, glm::vec4 color,
                           bool soft) {
    if (max.x <= min.x || max.y <= min.y || color.a <= 0.0f) return;
    const float c = std::max(0.0f, std::min({cornerPixels, (max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f}));
    EmitNine(out, min, max, c, color, DiscFor(c, soft));
}

void UiRoundedBox::Emit(const UiPaint& paint, UiDrawList& out) {
    (void)registered;
    if (!out.drawn) return;
    const float ppu = paint.pixelsPerUnit;
    const float r = std::max(radius, 0.0f) * ppu;
    auto faded = [&](glm::vec4 c) {
        c.a *= paint.alpha;
        return c;
    };
    glm::vec2 min = paint.min, max = paint.max;
    if (shadowColor.a > 0.0f) {
        // Window pixels are y down, canvas units y up.
        const glm::vec2 off(shadowOffset.x * ppu, -shadowOffset.y * ppu);
        const float blur = std::max(shadowBlur, 0.0f) * ppu;
        EmitBox(out, min + off - glm::vec2(blur * 0.5f), max + off + glm::vec2(blur * 0.5f), std::max(r, blur) + blur,
                faded(shadowColor), true);
    }
    if (borderWidth > 0.0f && borderColor.a > 0.0f) {
        EmitBox(out, min, max, r, faded(borderColor));
        const float b = borderWidth * ppu;
        min += glm::vec2(b);
        max -= glm::vec2(b);
    }
    glm::vec2 faceMax = max;
    if (edgeDepth > 0.0f) {
        // Without a colour of its own the edge is the face's, darker, so a recoloured box keeps its edge.
        const glm::vec4 edge = edgeColor.a > 0.0f ? edgeColor : glm::vec4(glm::vec3(color) * 0.68f, color.a);
        EmitBox(out, min, max, r, faded(edge));
        faceMax.y = std::max(min.y, max.y - edgeDepth * ppu);
    }
    const float faceR = std::max(0.0f, r - (borderWidth > 0.0f ? borderWidth * ppu : 0.0f));
    EmitBox(out, min, faceMax, faceR, faded(color));
    if (shine > 0.0f) {
        // A band over the upper part of the face, inset a little from its sides and top.
        const float h = faceMax.y - min.y, w = faceMax.x - min.x;
        const float inset = std::min(h * 0.1f, w * 0.1f);
        const float sideInset = std::max(inset, std::min(faceR * 0.55f, w * 0.3f));
        const glm::vec2 a(min.x + sideInset, min.y + inset), b(faceMax.x - sideInset, min.y + h * 0.34f);
        EmitBox(out, a, b, (b.y - a.y) * 0.5f, faded({1.0f, 1.0f, 1.0f, std::min(shine, 1.0f)}));
    }
}

}  // namespace bb
