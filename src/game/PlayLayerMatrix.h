#pragma once

#include "engine/core/Component.h"

namespace bb::game {

// In the game scene: sets which physics layers meet for play when created
// (LevelBuilder::ConfigureLayers), so that content-loaded levels get the same
// pairs as levels built in code.
class PlayLayerMatrix : public Component {
public:
    void OnCreate() override;
};

}  // namespace bb::game
