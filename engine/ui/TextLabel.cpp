/*
 * Turns a label's text into screen quads. Emit asks Runs for the parsed text, picks a font and
 * sprite set, lays the runs out unless the cached layout still fits, then adds outline quads and
 * fill quads. Changed text is noticed in Runs, which drops the layout and rearms the
 * missing-sprite warning, so Emit has to call it before it looks at any of that state. When the
 * list is not drawn, only the sprite check runs.
 */
#include "engine/ui/TextLabel.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/SpriteSet.h"

namespace bb {

namespace {

// Compares each input of the layout, floats exactly. A field added to TextLayoutDef must be added
// here too, or a change to it would keep showing the old layout.
bool SameDef(const TextLayoutDef& a, const TextLayoutDef& b) {
    return a.pixelSize == b.pixelSize && a.box == b.box && a.align == b.align && a.valign == b.valign &&
           a.lineSpacing == b.lineSpacing;
}
}  // namespace

// The label's friend, so that it can reach the private text_.
struct TextLabelFields {
    static bool Register() {
        return TypeBuilder<TextLabel>("TextLabel")
            .Field("text", &TextLabel::text_)
            .Field("fontSize", &TextLabel::fontSize)
            .Field<glm::vec4>("color", &TextLabel::color, FieldHint::Color)
            .Enum("align", &TextLabel::align, {{"Left", 0}, {"Center", 1}, {"Right", 2}})
            .Enum("valign", &TextLabel::valign, {{"Top", 0}, {"Middle", 1}, {"Bottom", 2}})
            .Field("lineSpacing", &TextLabel::lineSpacing)
            .Field<glm::vec4>("outlineColor", &TextLabel::outlineColor, FieldHint::Color)
            .Field("outlineWidth", &TextLabel::outlineWidth)
            .Field("font", &TextLabel::fontPath, FieldHint::Asset)
            .Field<bool>("raycastTarget", &TextLabel::raycastTarget)
            .Op("SetText", &TextLabel::SetText)
            .Done();
    }
};

namespace {
const bool registered = TextLabelFields::Register();
}

void TextLabel::SetText(std::string text) { text_ = std::move(text); }

const std::vector<TextRun>& TextLabel::Runs() {
    // Both strings start empty, as does runs_, so a label without text never parses.
    if (text_ != parsedText_) {
        parsedText_ = text_;
        runs_ = ParseRichText(text_);
        cacheValid_ = false;
        spritesChecked_ = false;
        warned_ = false;
    }
    return runs_;
}

void TextLabel::Emit(const UiPaint& paint, UiDrawList& out) {
    if (Runs().empty()) return;
    TextLayoutDef def;
    // Canvas units become pixels here: size 36 at 1.5 pixels per unit lays out at 54.
    def.pixelSize = fontSize * paint.pixelsPerUnit;
    def.box = paint.max - paint.min;
    def.align = align;
    def.valign = valign;
    def.lineSpacing = lineSpacing;
    if (def.pixelSize <= 0.5f) return;
    if (!out.drawn) {
        // Nothing will draw the letters, so they are not placed, and the default
        // font is not read until they are. A sprite the set lacks is reported
        // all the same, in the frame a layout would have found it.
        if (!warned_ && (!spritesChecked_ || checkedSprites_ != spriteSet.get())) {
            // Remembering the set means unchanged text is scanned once per set, not every frame.
            spritesChecked_ = true;
            checkedSprites_ = spriteSet.get();
            const std::shared_ptr<const SpriteSet> set = spriteSet ? spriteSet : SpriteSet::Default();
            for (const TextRun& run : runs_)
                if (run.kind == TextRun::Kind::Sprite && !set->Holds(run.sprite)) {
                    WarnMissing(run.sprite, *set);
                    break;
                }
        }
        return;
    }
    if (!font && !fontPath.empty() && !fontLooked_) {
        // Set before the load, because a missing file leaves font null and would otherwise be
        // asked for again each frame.
        fontLooked_ = true;
        font = Font::FromContent(fontPath);
    }
    // When no font is found this is null, and LayOutText then places only the sprites.
    Font* f = font ? font.get() : paint.font ? paint.font : Font::Default().get();
    const std::shared_ptr<const SpriteSet> set = spriteSet ? spriteSet : SpriteSet::Default();
    // Glyph positions are relative to the box's corner, so a label that moves without resizing
    // keeps its layout. Colour, alpha and outline are applied below and need no new layout either.
    if (!cacheValid_ || !SameDef(def, cachedDef_) || cachedFont_ != f || cachedSprites_ != set.get()) {
        cachedFont_ = f;
        cachedSprites_ = set.get();
        cached_ = LayOutText(f, runs_, set.get(), def);
        cachedDef_ = def;
        cacheValid_ = true;
        if (!cached_.missingSprites.empty() && !warned_) WarnMissing(cached_.missingSprites.front(), *set);
    }
    glm::vec4 tint = color;
    tint.a *= paint.alpha;
    // Quads draw in list order, so the outline has to be added before the fill.
    EmitOutline(paint, out);
    for (const LaidGlyph& g : cached_.glyphs) {
        UiQuad q;
        q.min = paint.min + g.min;
        q.max = paint.min + g.max;
        // White keeps a sprite's own colours while it still fades with the label: alpha 0.5 under
        // a paint alpha of 0.5 gives 0.25.
        q.color = g.sprite ? glm::vec4(1.0f, 1.0f, 1.0f, tint.a) : tint;
        q.texture = g.texture;
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        out.quads.push_back(std::move(q));
    }
}

void TextLabel::WarnMissing(int sprite, const SpriteSet& set) {
    // Both paths in Emit test this flag, so a text is reported once even if it lacks several
    // sprites.
    warned_ = true;
    EngineLog().Warning("ui: text label " + Object().Name() + " asks for sprite " + std::to_string(sprite) +
                        ", which its sprite set (" + std::to_string(set.sprites.size()) + " sprites) does not hold");
}

// The letters drawn again in the outline colour, shifted to eight points round
// a circle, underneath the fill: cheap, and crisp at the widths labels use.
void TextLabel::EmitOutline(const UiPaint& paint, UiDrawList& out) const {
    const float width = outlineWidth * paint.pixelsPerUnit;
    if (width <= 0.0f || outlineColor.a <= 0.0f) return;
    glm::vec4 tint = outlineColor;
    tint.a *= paint.alpha;
    // One over the square root of two, which gives the diagonals length 1 like the straight
    // directions: a width of 2 shifts by about 1.41 on each axis.
    constexpr float kDiagonal = 0.70710678f;
    const glm::vec2 dirs[] = {{1, 0},
                              {-1, 0},
                              {0, 1},
                              {0, -1},
                              {kDiagonal, kDiagonal},
                              {-kDiagonal, kDiagonal},
                              {kDiagonal, -kDiagonal},
                              {-kDiagonal, -kDiagonal}};
    // Costs eight extra quads per letter, so ten letters add 80 here and 10 in the fill.
    for (const glm::vec2 d : dirs)
        for (const LaidGlyph& g : cached_.glyphs) {
            if (g.sprite) continue;
            UiQuad q;
            q.min = paint.min + g.min + d * width;
            q.max = paint.min + g.max + d * width;
            q.color = tint;
            q.texture = g.texture;
            q.uvMin = g.uvMin;
            q.uvMax = g.uvMax;
            out.quads.push_back(std::move(q));
        }
}

}  // namespace bb
