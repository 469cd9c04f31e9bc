/*
 * Works out how many window pixels make one canvas unit and how large the canvas is in those
 * units. ScaleFor does the work for a given window size and the others build on it; no result is
 * stored, so a resize counts from the next call.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/input/Input.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<Canvas>("Canvas")
                            .Field("referenceResolution", &Canvas::referenceResolution)
                            .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
                            .Field("sortOrder", &Canvas::sortOrder)
                            .Field("font", &Canvas::font, FieldHint::Asset)
                            .Done();
}

glm::vec2 ScreenSize() { return {float(EngineInput().ScreenWidth()), float(EngineInput().ScreenHeight())}; }

float Canvas::ScaleFor(glm::vec2 screen) const {
    // A degenerate window or reference would give zero or infinite scales;
    // 1 keeps the layout finite until a real size arrives.
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const float m = matchWidthOrHeight < 0 ? 0.0f : (matchWidthOrHeight > 1 ? 1.0f : matchWidthOrHeight);
    const float lw = std::log2(screen.x / referenceResolution.x);
    const float lh = std::log2(screen.y / referenceResolution.y);
    // Blending logs treats the two ratios evenly: width doubled and height halved give 1 and -1,
    // so m = 0.5 yields scale 1, where a plain average would give 1.25.
    return std::exp2(lw + (lh - lw) * m);
}

glm::vec2 Canvas::SizeFor(glm::vec2 screen) const { return screen / ScaleFor(screen); }
float Canvas::Scale() const { return ScaleFor(ScreenSize()); }
glm::vec2 Canvas::Size() const { return SizeFor(ScreenSize()); }

}  // namespace bb
