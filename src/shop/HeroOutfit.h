#pragma once

#include <optional>

#include "engine/core/objects/Component.h"
#include "src/shop/Outfit.h"

namespace bb::game {

// Dresses the hero in the outfit the player wears, through the character's
// own dress step (CharacterBody's look fields, then Redress), so that an
// outfit is whatever the character model can wear. It sits on the player,
// after its CharacterBody. With the settings' coinShop off it does nothing.
class HeroOutfit : public Component {
public:
    void OnCreate() override;

    // Puts this outfit on the hero now (the shop's choice shows at once);
    // id 0 is the look the hero's template gave it.
    void Apply(const Outfit& outfit);

private:
    std::optional<Outfit> own_;  // the template's look, taken before the first outfit
};

}  // namespace bb::game
