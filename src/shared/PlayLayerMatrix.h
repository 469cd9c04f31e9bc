#pragma once

#include "engine/core/objects/Component.h"

namespace bb::game {

// In the game scene: sets which physics layers meet for play when created.
class PlayLayerMatrix : public Component {
public:
    void OnCreate() override;

    // Only the pairs the play needs meet, so a standing crowd's triggers cost
    // nothing among themselves. Does nothing without a physics world.
    static void Configure();
};

}  // namespace bb::game
