#pragma once
#include <string>

#include "engine/ui/SpriteSet.h"
#include "engine/ui/UiGraphic.h"

namespace bb {

// A filled rectangle in a colour, or a sprite tinted by it.
class UiImage : public UiGraphic {
public:
    Sprite sprite;  // no texture: a plain colour fill
    // Content path of the sprite's picture (a PNG under the content root, or
    // "@coin" for the built-in coin icon); loaded when the image is created.
    std::string spritePath;
    // Keeps the sprite's aspect, fitted and centred inside the rectangle.
    bool preserveAspect = false;

    void OnCreate() override;
    void Emit(const UiPaint& paint, UiDrawList& out) override;
};

}  // namespace bb
