#include "engine/ui/WorldText.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/ui/Font.h"
#include "engine/ui/SpriteSet.h"

namespace bb {

namespace {
// Glyphs are baked at this pixel height and scaled to world units.
constexpr float kBakePixels = 64.0f;
}  // namespace

struct WorldTextFields {
    static bool Register() {
        return TypeBuilder<WorldText>("WorldText")
            .Field("text", &WorldText::text_)
            .Field("fontSize", &WorldText::fontSize)
            .Field("font", &WorldText::fontPath, FieldHint::Asset)
            .Field("color", &WorldText::color, FieldHint::Color)
            .Enum("align", &WorldText::align, {{"Left", 0}, {"Center", 1}, {"Right", 2}})
            .Enum("valign", &WorldText::valign, {{"Top", 0}, {"Middle", 1}, {"Bottom", 2}})
            .Op("SetText", &WorldText::SetText)
            .Done();
    }
};

namespace {
const bool registered = WorldTextFields::Register();
}

void WorldText::SetText(std::string text) { text_ = std::move(text); }

void WorldText::Emit(UiDrawList& out) {
    // Content may set the text directly, so the runs follow it lazily.
    if (text_ != parsedText_) {
        parsedText_ = text_;
        runs_ = ParseRichText(text_);
        cacheValid_ = false;
    }
    if (runs_.empty()) return;
    // Nothing will draw the letters, so they are not placed, and the default
    // font is not read until they are.
    if (!out.drawn) return;
    // The layout box is empty, so the alignment places the text about the anchor.
    if (!cacheValid_ || cachedAlign_ != align || cachedVAlign_ != valign) {
        TextLayoutDef def;
        def.pixelSize = kBakePixels;
        def.align = align;
        def.valign = valign;
        if (!font && !fontPath.empty()) font = Font::FromContent(fontPath);
        Font* f = font ? font.get() : Font::Default().get();
        const std::shared_ptr<const SpriteSet> set = spriteSet ? spriteSet : SpriteSet::Default();
        cached_ = LayOutText(f, runs_, set.get(), def);
        cacheValid_ = true;
        cachedAlign_ = align;
        cachedVAlign_ = valign;
    }
    const Transform& t = GetTransform();
    const glm::vec3 anchor = t.Position();
    const float units = fontSize * t.LossyScale().y / kBakePixels;
    for (const LaidGlyph& g : cached_.glyphs) {
        UiWorldQuad q;
        q.anchor = anchor;
        // Layout pixels are y down; the label's plane is y up.
        q.offsetMin = glm::vec2(g.min.x, -g.max.y) * units;
        q.offsetMax = glm::vec2(g.max.x, -g.min.y) * units;
        q.color = g.sprite ? glm::vec4(1.0f, 1.0f, 1.0f, color.a) : color;
        q.texture = g.texture;
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        out.worldQuads.push_back(std::move(q));
    }
}

}  // namespace bb
