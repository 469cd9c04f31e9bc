/*
 * Turns an image component into a single quad in each drawn frame. The sprite is loaded from its
 * path on creation, and Emit then fits, tints and appends the quad.
 */
#include "engine/ui/UiImage.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<UiImage>("UiImage")
                            .Field<glm::vec4>("color", &UiImage::color, FieldHint::Color)
                            .Field<bool>("raycastTarget", &UiImage::raycastTarget)
                            .Field("sprite", &UiImage::spritePath, FieldHint::Asset)
                            .Field("preserveAspect", &UiImage::preserveAspect)
                            .Done();
}

void UiImage::OnCreate() {
    // A sprite that already has a texture is kept, even when a path is set.
    if (!spritePath.empty() && !sprite.texture) sprite = SpriteSet::Load(spritePath);
}

void UiImage::Emit(const UiPaint& paint, UiDrawList& out) {
    if (!out.drawn) return;
    UiQuad q;
    q.min = paint.min;
    q.max = paint.max;
    if (preserveAspect && sprite.texture) {
        const glm::vec2 size = paint.max - paint.min;
        const float aspect = sprite.Aspect();
        glm::vec2 fit = size;
        // The side with room to spare shrinks: at aspect 1, a 200x100 area gives 100x100, starting
        // 50 pixels in.
        if (size.x > size.y * aspect)
            fit.x = size.y * aspect;
        else
            fit.y = size.x / aspect;
        q.min = paint.min + (size - fit) * 0.5f;
        q.max = q.min + fit;
    }
    q.color = color;
    q.color.a *= paint.alpha;
    sprite.ShowOn(q);
    out.quads.push_back(std::move(q));
}

}  // namespace bb
