#pragma once

#include "engine/core/objects/Component.h"

namespace bb::game {

// Bobs its object's local y between where it stands and targetY, without end.
class HoverMotion : public Component {
public:
    float targetY = 0;  // the local y the bob goes to
    float time = 1;     // seconds for one rise or fall

    void OnStart() override;
};

}  // namespace bb::game
