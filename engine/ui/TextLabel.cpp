#include "engine/ui/TextLabel.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/SpriteSet.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<TextLabel>("TextLabel").Done();

bool SameDef(const TextLayoutDef& a, const TextLayoutDef& b) {
    return a.pixelSize == b.pixelSize && a.box == b.box && a.align == b.align && a.valign == b.valign &&
           a.lineSpacing == b.lineSpacing;
}
}  // namespace

void TextLabel::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    runs_ = ParseRichText(text_);
    cacheValid_ = false;
    warned_ = false;
}

void TextLabel::Emit(const UiPaint& paint, UiDrawList& out) {
    if (runs_.empty()) return;
    TextLayoutDef def;
    def.pixelSize = fontSize * paint.pixelsPerUnit;
    def.box = paint.max - paint.min;
    def.align = align;
    def.valign = valign;
    def.lineSpacing = lineSpacing;
    if (def.pixelSize <= 0.5f) return;
    if (!cacheValid_ || !SameDef(def, cachedDef_)) {
        Font* f = font ? font.get() : Font::Default().get();
        const std::shared_ptr<const SpriteSet> set = spriteSet ? spriteSet : SpriteSet::Default();
        cached_ = LayOutText(f, runs_, set.get(), def);
        cachedDef_ = def;
        cacheValid_ = true;
        if (!cached_.missingSprites.empty() && !warned_) {
            warned_ = true;
            EngineLog().Warning("ui: text label " + Object().Name() + " asks for sprite " +
                                std::to_string(cached_.missingSprites.front()) + ", which its sprite set (" +
                                std::to_string(set->sprites.size()) + " sprites) does not hold");
        }
    }
    glm::vec4 tint = color;
    tint.a *= paint.alpha;
    for (const LaidGlyph& g : cached_.glyphs) {
        UiQuad q;
        q.min = paint.min + g.min;
        q.max = paint.min + g.max;
        q.color = g.sprite ? glm::vec4(1.0f, 1.0f, 1.0f, tint.a) : tint;
        q.texture = g.texture;
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        out.quads.push_back(std::move(q));
    }
}

}  // namespace bb
