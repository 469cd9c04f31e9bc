#pragma once
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb::sdk {

class AdNetwork;

// The screen of a shown interstitial: a house card over everything, which
// catches every click, and a close button that appears once its countdown
// (in unscaled time, since the game's clock stands still) has run out.
class InterstitialView : public Component {
public:
    // Builds the card, on top of every canvas and surviving scene loads; returns its root object.
    static SceneObject& Open(AdNetwork& network, float closeDelay);

    // Whether the close button is offered.
    bool CloseOffered() const { return offered_; }

    void OnFrame() override;

private:
    void Build(float closeDelay);
    void UpdateCountdown();

    AdNetwork* network_ = nullptr;
    float remaining_ = 0.0f;
    bool offered_ = false;
    Handle<SceneObject> countdown_;
    Handle<SceneObject> closeButton_;
};

}  // namespace bb::sdk
