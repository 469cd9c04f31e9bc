#pragma once
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/RichText.h"
#include "engine/ui/UiDrawList.h"

namespace bb {

class Font;
struct SpriteSet;

// Horizontal and vertical placement of text in its box.
enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

// A character or inline sprite placed in a text box, in pixels, origin at
// the box's top-left corner, y down.
struct LaidGlyph {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    std::shared_ptr<const UiTexture> texture;
    bool sprite = false;  // drawn untinted, unlike characters
};

// The result of laying text out.
struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    glm::vec2 size{0.0f};  // extent of the text itself
    int lines = 0;
    std::vector<int> missingSprites;  // sprite indices the set does not hold
};

// What to lay out and where.
struct TextLayoutDef {
    float pixelSize = 32.0f;  // the font's ascent-to-descent height in pixels
    glm::vec2 box{0.0f};      // the box to align in; a zero box aligns about its corner
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    float lineSpacing = 1.0f;  // multiple of the font's line height
};

// Lays out parsed rich text, one line per line break, with no wrapping.
// Without a font only the sprites are placed.
TextLayout LayOutText(Font* font, const std::vector<TextRun>& runs, const SpriteSet* sprites, const TextLayoutDef& def);

}  // namespace bb
