#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiDrawList.h"

namespace bb {

// A picture for the UI: a texture and the part of it to show.
struct Sprite {
    std::shared_ptr<const UiTexture> texture;
    glm::vec2 uvMin{0.0f};  // top-left
    glm::vec2 uvMax{1.0f};  // bottom-right
    // Width over height of the shown part, in texture pixels (1 when unknown).
    float Aspect() const;
    // Makes the quad draw this picture (its texture and the part shown).
    void ShowOn(UiQuad& q) const {
        q.texture = texture;
        q.uvMin = uvMin;
        q.uvMax = uvMax;
    }
};

// The sprites a text label can draw inline with "<sprite=N>", by index.
struct SpriteSet {
    std::vector<Sprite> sprites;

    // Whether "<sprite=index>" names one of the sprites.
    bool Holds(int index) const { return index >= 0 && size_t(index) < sprites.size(); }

    // The set labels use when none is given: sprite 0 is the coin icon.
    static std::shared_ptr<const SpriteSet> Default();
    // The coin icon, drawn in code (a gold disc with a rim and a highlight).
    static Sprite CoinIcon();
    // A PNG picture by content path, loaded once per path; "@coin" is the coin
    // icon. A file that cannot be read logs an error naming it and gives an
    // empty sprite, which draws as a plain colour.
    static Sprite Load(const std::string& path);
};

}  // namespace bb
