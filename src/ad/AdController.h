#pragma once
#include <memory>

#include "engine/core/objects/Component.h"
#include "src/ad/AdSettings.h"

namespace bb::sdk {
class InterstitialAd;
}

namespace bb::game {

// The one persistent keeper of the interstitial ad: it starts the ad network,
// keeps one interstitial requested, shows it when the loader asks, and
// requests a fresh one each time the user closes the shown one. When an ad is
// due is the loader's business (every fourth level change).
class AdController : public Component {
public:
    // Authored: true requests the test unit, false the production unit.
    bool _useTestAdId = true;

    // The registered controller, or null.
    static AdController* Instance();
    // Shows the held interstitial; harmless when it has not loaded.
    void ShowAd();

    // The interstitial requested last (null before start-up).
    const std::shared_ptr<sdk::InterstitialAd>& Interstitial() const { return interstitial; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void LoadInterstitialAd();
    // The ad-closed notification, moved from the network's thread to the frame loop.
    void HandleOnAdClosed();

    AdSettings units_;
    std::shared_ptr<sdk::InterstitialAd> interstitial;
};

}  // namespace bb::game
