#pragma once
#include "engine/core/objects/Component.h"
#include "engine/scene/EditTimeStep.h"

namespace bb::game {

// Forces chosen world position axes to 0, world rotation components to 0 and
// local scale axes to 1, every run. Acts while the scene is edited, and in
// play only with WorkInPlayMode on.
class LockTransformAxis : public Component, public EditTimeStep {
public:
    // Position
    bool PositionX = false, PositionY = false, PositionZ = false;
    // Rotation
    bool RotationX = false, RotationY = false, RotationZ = false, RotationW = false;
    // Scale
    bool ScaleX = false, ScaleY = false, ScaleZ = false;
    // Misc
    bool WorkInPlayMode = false;

    void OnFrame() override;
    void OnEditFrame() override { Lock(); }

private:
    void Lock();
};

}  // namespace bb::game
