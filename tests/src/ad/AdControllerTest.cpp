#include <gtest/gtest.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/core/runtime/Log.h"
#include "engine/sdk/SdkServices.h"
#include "src/ad/AdController.h"
#include "src/ad/AdSettings.h"

namespace bb::game {
namespace {

void Frames(int n) {
    for (int i = 0; i < n; ++i) RunFrame(Ctx(), 1.0 / 60.0);
}

AdController& MakeController(const char* name, bool useTest = true) {
    SceneObject& o = EngineWorld().CreateObject(name);
    o.SetActive(false);  // authored fields are set before creation, as a scene load does
    auto& c = o.AddComponent<AdController>();
    c._useTestAdId = useTest;
    o.SetActive(true);
    return c;
}

TEST(AdController, TheAuthoredFlagChoosesTheTestOrTheProductionUnit) {
    for (bool useTest : {true, false}) {
        ResetContext();
        AdController& ads = MakeController("Ads", useTest);
        ASSERT_NE(ads.Interstitial(), nullptr);
        EXPECT_EQ(ads.Interstitial()->UnitId(),
                  useTest ? AdSettings::kDefaultTestUnit : AdSettings::kDefaultProductionUnit);
    }
}

// Show, close, and the close brings exactly one new request for a new object.
TEST(AdController, ClosingTheShownAdRequestsExactlyOneFreshInterstitial) {
    sdk::AdNetwork& network = sdk::InstallSdks(Ctx(), sdk::SdkOptions{}).Ads();
    AdController& ads = MakeController("Ads");
    EXPECT_TRUE(ads.Object().SurvivesLoads());
    EXPECT_EQ(AdController::Instance(), &ads);
    Frames(30);
    EXPECT_TRUE(network.Initialized());
    const auto first = ads.Interstitial();
    ASSERT_TRUE(first->IsLoaded());
    ads.ShowAd();
    ASSERT_TRUE(network.Showing());
    Frames(185);
    ASSERT_TRUE(network.PressClose());
    EXPECT_EQ(ads.Interstitial(), first);  // the notification has not reached the frame loop yet
    Frames(1);
    EXPECT_NE(ads.Interstitial(), first);
    EXPECT_EQ(network.Stats().requests, 2);
    Frames(60);
    EXPECT_EQ(network.Stats().requests, 2);
    EXPECT_TRUE(ads.Interstitial()->IsLoaded());
}

// Without fill nothing ever loads: a show finds no ad, nothing covers the
// screen, nothing is retried and nothing is reported.
TEST(AdController, AnAdThatFailsToLoadIsNeitherShownNorRetried) {
    sdk::SdkOptions o;
    o.ads.fill = false;
    sdk::AdNetwork& network = sdk::InstallSdks(Ctx(), o).Ads();
    LogCapture log;
    AdController& ads = MakeController("Ads");
    ads.ShowAd();  // before the load ended
    Frames(60);
    EXPECT_EQ(ads.Interstitial()->GetState(), sdk::InterstitialAd::State::Failed);
    ads.ShowAd();
    Frames(60);
    EXPECT_FALSE(network.Showing());
    EXPECT_EQ(network.Stats().requests, 1);
    EXPECT_EQ(network.Stats().notReady, 2);
    EXPECT_EQ(Ctx().clock.TimeScale(), 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
}

TEST(AdController, ASecondControllerLogsItsObjectAndRemovesItselfWithoutTouchingTheNetwork) {
    sdk::AdNetwork& network = sdk::InstallSdks(Ctx(), sdk::SdkOptions{}).Ads();
    AdController& first = MakeController("Ads");
    LogCapture log;
    MakeController("Level Ads");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "there was an another AdController on Level Ads"));
    EngineWorld().FlushDestroyed();
    EXPECT_EQ(AdController::Instance(), &first);
    EXPECT_EQ(network.Stats().requests, 1);
    Frames(30);
    first.ShowAd();
    EXPECT_TRUE(network.Showing());
}

}  // namespace
}  // namespace bb::game
