#pragma once
#include "engine/ui/SpriteSet.h"
#include "engine/ui/UiGraphic.h"

namespace bb {

// A filled rectangle in a colour, or a sprite tinted by it.
class UiImage : public UiGraphic {
public:
    Sprite sprite;  // no texture: a plain colour fill
    // Keeps the sprite's aspect, fitted and centred inside the rectangle.
    bool preserveAspect = false;

    void Emit(const UiPaint& paint, UiDrawList& out) override;
};

}  // namespace bb
