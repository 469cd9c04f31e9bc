#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/sdk/SdkServices.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/sdk/SdkFixture.h"
#include "tests/engine/ui/UiFixture.h"

namespace bb::sdk {
namespace {
using test::Frames;

constexpr const char* kUnit = "house-pub-0000000000000000/1000000001";

TEST(AdNetwork, UnitIdsHaveThePrefixSixteenDigitsASlashAndTenDigits) {
    EXPECT_TRUE(AdNetwork::ValidUnitId(kUnit));
    for (const char* bad : {"", "house-pub-000000000000000/1000000001", "house-pub-0000000000000000/100000001",
                            "house-pub-0000000000000000-1000000001", "other-pub-0000000000000000/1000000001",
                            "house-pub-00000000000000x0/1000000001", "house-pub-0000000000000000/1000000001 "})
        EXPECT_FALSE(AdNetwork::ValidUnitId(bad)) << bad;
}

// A load ends in the background after its latency: loaded with fill, failed
// without, and failed for an id that is not a unit of the network.
TEST(AdNetwork, LoadsEndAfterTheirLatencyAsTheFillSays) {
    const struct {
        bool fill;
        const char* unit;
        InterstitialAd::State end;
        const char* error;
    } cases[] = {
        {true, kUnit, InterstitialAd::State::Loaded, ""},
        {false, kUnit, InterstitialAd::State::Failed, "no fill"},
        {true, "ca-bad", InterstitialAd::State::Failed, "invalid ad unit"},
    };
    for (const auto& c : cases) {
        ResetContext();
        SdkOptions o;
        o.ads.fill = c.fill;
        AdNetwork& ads = InstallSdks(Ctx(), o).Ads();
        auto ad = ads.CreateInterstitial(c.unit);
        LogCapture log;
        ad->LoadAd(AdRequest{});
        Frames(29);  // 0.5 s is reached on frame 30
        EXPECT_EQ(ad->GetState(), InterstitialAd::State::Loading) << c.unit;
        Frames(1);
        EXPECT_EQ(ad->GetState(), c.end) << c.unit;
        EXPECT_EQ(ad->LoadError(), c.error);
        EXPECT_EQ(ads.Stats().requests, 1);
        EXPECT_EQ(ads.Stats().failed, c.end == InterstitialAd::State::Failed ? 1 : 0);
    }
}

TEST(AdNetwork, AShownAdHoldsTheGameUntilClosedAndTheCloseArrivesOnTheNetworksThread) {
    AdNetwork& ads = InstallSdks(Ctx(), SdkOptions{}).Ads();
    auto ad = ads.CreateInterstitial(kUnit);
    std::atomic<int> closes{0};
    std::atomic<bool> onMain{false};
    const auto main = std::this_thread::get_id();
    ad->OnAdClosed([&] {
        ++closes;
        if (std::this_thread::get_id() == main) onMain = true;
    });
    ad->LoadAd(AdRequest{});
    Frames(30);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_TRUE(ads.Showing());
    EXPECT_EQ(Ctx().clock.TimeScale(), 0.0f);
    const double gameTime = Ctx().clock.Time();
    Frames(60);
    EXPECT_EQ(Ctx().clock.Time(), gameTime);  // the game waits under the card
    EXPECT_FALSE(ads.CloseButtonShown());     // 3 s countdown, in unscaled time
    EXPECT_FALSE(ads.PressClose());
    Frames(122);
    ASSERT_TRUE(ads.CloseButtonShown());
    SceneObject* close = ads.ShownCard()->FindChild("Ad Backdrop/House Card/Close Ad");
    ASSERT_NE(close, nullptr);
    close->GetComponent<UiButton>()->Click();
    EXPECT_FALSE(ads.Showing());
    EXPECT_EQ(Ctx().clock.TimeScale(), 1.0f);
    EXPECT_EQ(closes, 0);  // the network tells its listeners from its own thread, at its next turn
    Frames(2);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(onMain);
    EXPECT_EQ(ad->GetState(), InterstitialAd::State::Closed);
    LogCapture quiet;
    ad->Show();  // an ad serves once
    EXPECT_FALSE(ads.Showing());
}

TEST(AdNetwork, ShowingAnAdThatHasNotLoadedShowsNothing) {
    SdkOptions o;
    o.ads.fill = false;
    AdNetwork& ads = InstallSdks(Ctx(), o).Ads();
    auto pending = ads.CreateInterstitial(kUnit);
    LogCapture log;
    pending->Show();  // never asked to load
    pending->LoadAd(AdRequest{});
    pending->Show();  // still loading
    Frames(31);
    pending->Show();  // failed
    EXPECT_FALSE(ads.Showing());
    EXPECT_EQ(ads.Stats().shown, 0);
    EXPECT_EQ(ads.Stats().notReady, 3);
    EXPECT_EQ(Ctx().clock.TimeScale(), 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace bb::sdk

namespace bb::test {
namespace {

// With a real pointer: the card takes every click meant for the game under
// it, and the close button closes the ad once it is offered.
class AdCard : public UiFixture {};

TEST_F(AdCard, ClicksReachOnlyTheCardAndItsCloseButton) {
    sdk::AdNetwork& ads = sdk::InstallSdks(Ctx(), sdk::SdkOptions{}).Ads();
    int gamePresses = 0;
    UiImage& start = Image("Start", nullptr, {0, 0}, {1080, 1920});
    start.Object().AddComponent<UiButton>().onClick.AddListener(this, "Start", [&] { ++gamePresses; });
    auto ad = ads.CreateInterstitial("house-pub-0000000000000000/1000000001");
    ad->LoadAd(sdk::AdRequest{});
    for (int i = 0; i < 30; ++i) Frame();
    ad->Show();
    Frame();
    const glm::vec2 middle{270, 480};
    Click(middle);
    EXPECT_EQ(gamePresses, 0);
    for (int i = 0; i < 181; ++i) Frame();
    ASSERT_TRUE(ads.CloseButtonShown());
    glm::vec2 min, max;
    ASSERT_TRUE(Ui().PixelRect(*ads.ShownCard()->FindChild("Ad Backdrop/House Card/Close Ad"), min, max));
    Click((min + max) * 0.5f);
    EXPECT_FALSE(ads.Showing());
    EXPECT_EQ(gamePresses, 0);
    Frame();
    Click(middle);  // the card is gone: the game has its screen back
    EXPECT_EQ(gamePresses, 1);
}

}  // namespace
}  // namespace bb::test
