#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"

namespace bb::game {

// On a text label: a short scale pop each time the label's text changes
// (the points counting up), so the change catches the eye. The text it finds
// when it starts does not pop.
class TextPop : public Component {
public:
    glm::vec3 punch{0.35f, 0.35f, 0.0f};
    float duration = 0.25f;

    void OnStart() override;
    void OnAfterFrame() override;

private:
    std::string seen_;
};

}  // namespace bb::game
