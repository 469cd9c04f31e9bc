#pragma once
#include <string>

namespace bb::game {

// The two ad-unit ids of the interstitial, a settings asset of their own
// ("GameSOs/Ad Settings": testInterstitialUnit, productionInterstitialUnit),
// each of the ad network's form (see sdk::AdNetwork). The test unit always
// serves test ads; the production unit is the game's own, a deployment setting.
struct AdSettings {
    static constexpr const char* kAssetPath = "GameSOs/Ad Settings";
    // Placeholders of the right form until the game is registered with a network.
    static constexpr const char* kDefaultTestUnit = "house-pub-0000000000000000/1000000001";
    static constexpr const char* kDefaultProductionUnit = "house-pub-0000000000000000/2000000002";

    std::string testInterstitialUnit = kDefaultTestUnit;
    std::string productionInterstitialUnit = kDefaultProductionUnit;

    // Reads the asset under the content root. A missing file, or a field that
    // is absent or not of the network's form, is logged with the file and the
    // field, and that id keeps its placeholder.
    static AdSettings Load();
};

}  // namespace bb::game
