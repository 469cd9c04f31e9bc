#pragma once

#include "engine/core/Component.h"

namespace bb::game {

// A level's own forward speeds: when created it puts a copy of the shared
// tuning record with these speeds in place for every gameplay component
// created after it, so it comes first in its level. 0 keeps the shared value.
class LevelTuning : public Component {
public:
    float forwardSpeed = 0;
    float forwardSpeedMax = 0;

    void OnCreate() override;
};

}  // namespace bb::game
