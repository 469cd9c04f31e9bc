/*
 * Places rich-text runs as rectangles in a box, in two passes. The first moves a pen along a
 * baseline as if the text were aligned top left, noting each line's first glyph and its width.
 * Only then are the line widths and total height known, so the second pass shifts each line's
 * glyphs to their alignment. Font measures are in the face's own pixel size and are scaled by one
 * factor to the size asked for.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <string_view>

#include "engine/ui/Font.h"
#include "engine/ui/SpriteSet.h"

namespace bb {

namespace {
// The next code point of UTF-8 text; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    // Needs i inside the text. At least one byte is always consumed, which keeps the caller's loop
    // moving through malformed input.
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int more = (b >= 0xF0) ? 3 : (b >= 0xE0) ? 2 : (b >= 0xC0) ? 1 : -1;
    if (more < 0) return 0xFFFD;
    // Keeps the payload bits of the lead byte. For E2 82 AC, more is 2, the mask is 0x0F and cp
    // goes 0x2, 0x82, 0x20AC.
    uint32_t cp = b & (0x3Fu >> more);
    for (; more > 0; --more) {
        // The byte that breaks the sequence is not consumed, so it is read next as a character of
        // its own.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

struct Line {
    size_t first = 0;  // index of its first glyph
    float width = 0.0f;
};
}  // namespace

TextLayout LayOutText(Font* font, const std::vector<TextRun>& runs, const SpriteSet* sprites,
                      const TextLayoutDef& def) {
    TextLayout out;
    const float px = def.pixelSize;
    const Font::Face* face = font ? &font->FaceFor(px) : nullptr;
    const float k = face ? px / face->pixelSize : 1.0f;
    const float ascent = face ? face->ascent * k : px * 0.8f;
    // Descent is negative, below the baseline. Without a face, 32 pixels give 25.6 and -6.4, so a
    // line is still 32 high before spacing.
    const float descent = face ? face->descent * k : -px * 0.2f;
    const float lineHeight = (ascent - descent + (face ? face->lineGap * k : 0.0f)) * def.lineSpacing;

    std::vector<Line> lines(1);
    float pen = 0.0f, baseline = ascent;
    uint32_t prev = 0;
    auto newLine = [&] {
        // The pen must be saved as the line's width before it is reset. A break at the very end
        // leaves an empty last line that still counts towards the height.
        lines.back().width = pen;
        lines.push_back({out.glyphs.size(), 0.0f});
        pen = 0.0f;
        baseline += lineHeight;
        prev = 0;
    };
    for (const TextRun& run : runs) {
        if (run.kind == TextRun::Kind::Sprite) {
            const bool known = sprites && sprites->Holds(run.sprite);
            if (!known) {
                // Takes up no width, and is listed once for each time it occurs.
                out.missingSprites.push_back(run.sprite);
                continue;
            }
            const Sprite& s = sprites->sprites[size_t(run.sprite)];
            // Sized to the em and centred on the height of capitals, as an icon among letters.
            const float h = px, w = h * s.Aspect();
            // At 40 pixels the sprite reaches 34 above the baseline and 6 below it.
            out.glyphs.push_back(
                {{pen, baseline - 0.85f * px}, {pen + w, baseline + 0.15f * px}, s.uvMin, s.uvMax, s.texture, true});
            pen += w + 0.05f * px;
            prev = 0;
            continue;
        }
        const std::string_view text = run.text;
        for (size_t i = 0; i < text.size();) {
            uint32_t cp = NextCodepoint(text, i);
            if (cp == '\n') {
                newLine();
                continue;
            }
            if (cp == '\r') continue;
            if (cp == '\t') cp = ' ';
            // Comes after the line break test, so breaks still move sprites down when there is no
            // font.
            if (!face) continue;
            const Font::Glyph* g = face->Find(cp);
            if (!g) continue;
            if (prev) pen += font->Kerning(*face, prev, cp) * k;
            const glm::vec2 at(pen, baseline);
            // A glyph with no width, such as a space, adds no rectangle but still advances the
            // pen.
            if (g->max.x > g->min.x)
                out.glyphs.push_back({at + g->min * k, at + g->max * k, g->uvMin, g->uvMax, face->atlas, false});
            pen += g->advance * k;
            prev = cp;
        }
    }
    lines.back().width = pen;

    out.lines = int(lines.size());
    float widest = 0.0f;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    // Line spacing counts only between lines, so a single line is just ascent to descent high.
    const float height = ascent - descent + float(lines.size() - 1) * lineHeight;
    out.size = {widest, height};

    const float vf = def.valign == TextVAlign::Top ? 0.0f : def.valign == TextVAlign::Middle ? 0.5f : 1.0f;
    const float hf = def.align == TextAlign::Left ? 0.0f : def.align == TextAlign::Center ? 0.5f : 1.0f;
    // Text 40 high in a box of 100 moves down 30 for Middle and 60 for Bottom; taller text gives a
    // negative shift and overflows the box.
    const float dy = (def.box.y - height) * vf;
    for (size_t li = 0; li < lines.size(); ++li) {
        const size_t end = li + 1 < lines.size() ? lines[li + 1].first : out.glyphs.size();
        const glm::vec2 shift((def.box.x - lines[li].width) * hf, dy);
        for (size_t gi = lines[li].first; gi < end; ++gi) {
            out.glyphs[gi].min += shift;
            out.glyphs[gi].max += shift;
        }
    }
    return out;
}

}  // namespace bb
