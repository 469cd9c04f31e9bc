#pragma once

#include "engine/core/objects/Component.h"

namespace bb::game {

// Swings its object's local x between where it stands and dist, without end.
class ObstacleBackForth : public Component {
public:
    float time = 1;   // seconds for one swing
    float dist = 0;   // the local x the swing goes to
    float delay = 0;  // seconds before the first swing

    void OnStart() override;
};

}  // namespace bb::game
