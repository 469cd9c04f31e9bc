#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb::game {

// The moment a punch falls short, so that it reads before the lose screen:
// Show stamps the banner ("MISSED!") onto the screen, from `stampFrom` times
// its size down to its own with a bounce, and holds the live camera over the
// spot where the final character went into the water, gliding to it slowly
// (`holdGlide`, the framing's damping) instead of following the body down.
// The banner is hidden again when this component starts, and by Hide.
class MissedBeat : public Component {
public:
    Handle<SceneObject> banner;
    float stampFrom = 2.6f;
    float stampSeconds = 0.4f;
    float holdGlide = 1.2f;

    void OnStart() override;
    void Show();
    void Hide();

    // The point the camera holds on while the banner shows; missing before.
    SceneObject* HoldPoint() const { return hold_.Get(); }

private:
    void HoldTheCamera();

    Handle<SceneObject> hold_;
};

}  // namespace bb::game
