#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiGraphic.h"

namespace bb {

class Font;
struct SpriteSet;

// A line (or lines) of text in a screen rectangle, drawn with the default
// font unless another is given. The text may hold "<sprite=N>", which draws
// sprite N of the label's sprite set inline; the default set's sprite 0 is
// the coin icon. Labels are not click targets unless asked to be.
class TextLabel : public UiGraphic {
public:
    TextLabel() { raycastTarget = false; }

    float fontSize = 36.0f;  // in canvas units
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Middle;
    float lineSpacing = 1.0f;
    // An outline round every letter (not round inline sprites), so that a
    // label reads over any background; none while the width or alpha is 0.
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;                   // in canvas units
    std::shared_ptr<const SpriteSet> spriteSet;  // null: the default set
    std::shared_ptr<Font> font;                  // null: fontPath, else the canvas's font, else the default
    // Content path of the label's own font ("fonts/DejaVuSans.ttf"), read when
    // the label is first drawn; empty: the canvas's font.
    std::string fontPath;

    const std::string& Text() const { return text_; }
    void SetText(std::string text);

    // The runs of the current text, sprite tags split out.
    const std::vector<TextRun>& Runs();
    void Emit(const UiPaint& paint, UiDrawList& out) override;

private:
    friend struct TextLabelFields;
    void EmitOutline(const UiPaint& paint, UiDrawList& out) const;
    void WarnMissing(int sprite, const SpriteSet& set);
    std::string text_;
    // Content may set the text directly, so the runs follow it lazily.
    std::string parsedText_;
    std::vector<TextRun> runs_;
    // The layout of the last frame, reused while text, size and box stay put.
    TextLayout cached_;
    TextLayoutDef cachedDef_;
    const void* cachedFont_ = nullptr;
    const void* cachedSprites_ = nullptr;
    bool cacheValid_ = false;
    bool warned_ = false;
    bool fontLooked_ = false;  // fontPath was read (once, a missing file reported once)
    // While nothing draws: the runs were checked against this sprite set (null: the default).
    bool spritesChecked_ = false;
    const void* checkedSprites_ = nullptr;
};

}  // namespace bb
