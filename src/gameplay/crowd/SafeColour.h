#pragma once
#include <glm/vec4.hpp>

#include "engine/core/objects/Component.h"

namespace bb::game {

// The colour-safe palette of a marker (the danger sign's parts, the food
// disc): with the player's "ColourSafe" setting on, the object's mesh takes
// `color` when it is enabled, and its own colour again with it off. The safe
// colours are chosen so that danger and food differ in lightness, not only in
// hue, which every kind of colour blindness keeps (docs/COLOURS.md).
class SafeColour : public Component {
public:
    glm::vec4 color{1.0f};

    void OnCreate() override;
    void OnEnable() override;

private:
    glm::vec4 own_{1.0f};
};

}  // namespace bb::game
