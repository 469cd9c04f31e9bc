/*
 * Simulates how a colour looks under a colour vision deficiency and measures the contrast between
 * two colours. Both work on linear light, so sRGB input is decoded first; only the simulated
 * colour is encoded again.
 */
#include "engine/render/ColourVision.h"

#include <algorithm>
#include <cmath>

namespace bb {

namespace {
float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float ToSrgb(float c) {
    // The matrices can leave the 0 to 1 range: pure green through kProtan gives red 1.052583 and
    // blue -0.048116, which become 1 and 0.
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// Each matrix row by row, as published.
constexpr float kProtan[9] = {0.152286f, 1.052583f,  -0.204868f, 0.114503f, 0.786281f,
                              0.099216f, -0.003882f, -0.048116f, 1.051998f};
constexpr float kDeutan[9] = {0.367322f, 0.860646f,  -0.227968f, 0.280085f, 0.672501f,
                              0.047413f, -0.011820f, 0.042940f,  0.968881f};
constexpr float kTritan[9] = {1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f,
                              0.147602f, 0.004733f,  0.691367f,  0.303900f};

// Each row of the three matrices sums to 1 within rounding, so greys, white and black keep their
// colour.
glm::vec3 Apply(const float (&m)[9], glm::vec3 v) {
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
}
}  // namespace

glm::vec3 SeenAs(ColourVision vision, glm::vec3 srgb) {
    if (vision == ColourVision::Typical) return srgb;
    const glm::vec3 linear{ToLinear(srgb.x), ToLinear(srgb.y), ToLinear(srgb.z)};
    const float(&m)[9] = vision == ColourVision::Protanopia     ? kProtan
                         : vision == ColourVision::Deuteranopia ? kDeutan
                                                                : kTritan;
    const glm::vec3 seen = Apply(m, linear);
    return {ToSrgb(seen.x), ToSrgb(seen.y), ToSrgb(seen.z)};
}

float Luminance(glm::vec3 c) { return 0.2126f * ToLinear(c.x) + 0.7152f * ToLinear(c.y) + 0.0722f * ToLinear(c.z); }

// The order of the arguments does not matter: the lighter colour is always on top. Equal colours
// give 1, black against white 1.05 / 0.05 = 21.
float ContrastRatio(glm::vec3 a, glm::vec3 b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace bb
