#pragma once
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb::game {

// Turns its object to face the main camera, with the world's up as up.
class BillboardSprite : public Component {
public:
    // The main camera's object, found on the first frame one exists (not authored).
    Handle<SceneObject> mainCamera;

    void OnFrame() override;
    void OnAfterFrame() override;

private:
    void AssignCamera();
};

}  // namespace bb::game
