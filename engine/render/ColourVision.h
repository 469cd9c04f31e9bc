#pragma once
#include <glm/vec3.hpp>

namespace bb {

// How a colour looks to someone with a colour vision deficiency, and how far
// apart two colours are in lightness: for checking that a palette still tells
// its colours apart.
enum class ColourVision { Typical, Protanopia, Deuteranopia, Tritanopia };

// The sRGB colour (0..1 a channel) as seen with the given vision: the
// full-severity simulation matrices of Machado, Oliveira and Fernandes (2009),
// applied to linear light.
glm::vec3 SeenAs(ColourVision vision, glm::vec3 srgb);
// Relative luminance of an sRGB colour (0 black, 1 white).
float Luminance(glm::vec3 srgb);
// The contrast ratio of two colours, (L1 + 0.05) / (L2 + 0.05) with L1 the
// lighter: 1 for equal lightness, 21 for black on white.
float ContrastRatio(glm::vec3 a, glm::vec3 b);

}  // namespace bb
