#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb {
class UiImage;
}

namespace bb::game {

// Keeps the opacity of the UiGroup on its object at the alpha of an image, so
// a card's text fades with the card's picture (the title card's words fade
// with it). Acts after each frame, once the frame's fades have run.
class AlphaFollower : public Component {
public:
    Handle<UiImage> source;

    void OnStart() override;
    void OnAfterFrame() override;
};

}  // namespace bb::game
