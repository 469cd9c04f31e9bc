/*
 * Checks the coin counter and the images that fly to it when a reward is shown. ShowXPFly is
 * static and uses the registered counter: it takes idle coins from the pool, scatters them around
 * a start point, lets them rest for half a second and then drift for two seconds. The reward is
 * stored and shown when they vanish. Stored coins must be set before Build, whose first frame puts
 * them on the label.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/core/runtime/LogCapture.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "src/screens/CurrencyHandler.h"
#include "src/shared/GameConst.h"

namespace bb::game {
namespace {

// A coin counter with its label, its icon and a pool of inactive coin images.
class FlyingCoins : public ::testing::Test {
protected:
    void Build(int pooled, double dt = 1.0 / 60.0) {
        // Kept for the later Frames calls, so the whole test runs at one frame rate.
        dt_ = dt;
        World& w = Ctx().world;
        SceneObject& root = w.CreateObject("Coin Counter");
        counter = &root.AddComponent<CurrencyHandler>();
        label = &w.CreateObject("Total", &root).AddComponent<TextLabel>();
        icon = &w.CreateObject("Icon", &root).AddComponent<UiRect>();
        icon->SetAnchoredPosition({-40, -50});
        icon->SetSizeDelta({100, 100});
        counter->XP_CommonScreen = label;
        counter->menuCoin = icon;
        for (int i = 0; i < pooled; ++i) {
            SceneObject& coin = w.CreateObject("Coin", &root);
            counter->flyingCoins.push_back(&coin.AddComponent<UiRect>());
            // An inactive image counts as idle and free to fly; an active one is in flight. Flying
            // relies on this.
            coin.SetActive(false);
        }
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) RunFrame(Ctx(), dt_);
    }
    int Flying() const {
        int n = 0;
        for (const auto& c : counter->flyingCoins) n += c.Get()->Object().ActiveSelf();
        return n;
    }
    int32_t Stored() const { return Prefs().GetInt(GameConst::PREFS_CURRENT_COINS); }

    double dt_ = 1.0 / 60.0;
    CurrencyHandler* counter = nullptr;
    TextLabel* label = nullptr;
    UiRect* icon = nullptr;
};

TEST_F(FlyingCoins, TheRewardIsAddedOnlyWhenTheCoinsVanish) {
    Prefs().SetInt(GameConst::PREFS_CURRENT_COINS, 100);
    Build(1);
    EXPECT_EQ(label->Text(), "100");
    LogCapture log;
    CurrencyHandler::ShowXPFly({270, 480}, 25);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Screen position received: (270, 480)"));
    const double start = Ctx().clock.Time();
    // The five-second limit makes a coin that never vanishes fail the time check below rather than
    // hang the test.
    while (Flying() > 0 && Ctx().clock.Time() - start < 5) {
        EXPECT_EQ(label->Text(), "100");
        EXPECT_EQ(Stored(), 100);
        Frames(1);
    }
    // 0.5 s at rest, then 2 s of drift.
    EXPECT_NEAR(Ctx().clock.Time() - start, 2.5, 2 * dt_);
    EXPECT_EQ(Stored(), 125);
    EXPECT_EQ(label->Text(), "125");
}

TEST_F(FlyingCoins, ThePoolGrowsToFiveOnceAndFliesEveryIdleCoin) {
    const struct {
        int pooled;
        size_t poolAfter;
        int flying;
    } cases[] = {{1, 5, 5}, {8, 8, 8}};
    // The pool is filled up until five coins are idle. One coin gets four more, while eight are
    // enough and all fly. The second reward finds them idle again, so nothing is added.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pooled);
        ResetContext();
        Build(c.pooled);
        CurrencyHandler::ShowXPFly({0, 0}, 1);
        EXPECT_EQ(counter->flyingCoins.size(), c.poolAfter);
        EXPECT_EQ(Flying(), c.flying);
        // At 60 per second this is about 3.3 seconds, past the 2.5 that a flight takes.
        Frames(200);
        EXPECT_EQ(Flying(), 0);
        CurrencyHandler::ShowXPFly({0, 0}, 1);
        EXPECT_EQ(counter->flyingCoins.size(), c.poolAfter);
        EXPECT_EQ(Flying(), c.flying);
    }
}

TEST_F(FlyingCoins, ARewardStartedDuringAnotherFliesOtherCoins) {
    Build(1);
    CurrencyHandler::ShowXPFly({0, 0}, 1);
    Frames(10);
    // After 10 frames the first five coins are still out, so none is idle and five more are made,
    // ten in all.
    CurrencyHandler::ShowXPFly({0, 0}, 2);
    EXPECT_EQ(counter->flyingCoins.size(), 10u);
    EXPECT_EQ(Flying(), 10);
    Frames(200);
    // Each reward is added once, not per coin: 1 + 2 = 3.
    EXPECT_EQ(Stored(), 3);
}

TEST_F(FlyingCoins, CoinsScatterAroundTheStartThenCloseAShareOfTheWayEachFrame) {
    Build(1, 1.0 / 30.0);
    const glm::vec2 from{300, 500};
    CurrencyHandler::ShowXPFly(from, 1);
    const glm::vec2 extent = counter->ScreenExtent();
    std::vector<glm::vec2> scattered;
    for (const auto& c : counter->flyingCoins) {
        const glm::vec2 p = c.Get()->AnchoredPosition();
        // Coins start within a tenth of the screen width and a twentieth of its height on either
        // side of the point. The small extra absorbs float rounding.
        EXPECT_LE(std::fabs(p.x - from.x), 0.1f * extent.x + 1e-3f);
        EXPECT_LE(std::fabs(p.y - from.y), 0.05f * extent.y + 1e-3f);
        scattered.push_back(p);
    }
    // Ten frames at 30 per second are a third of a second, within the half second of rest.
    Frames(10);  // still at rest
    EXPECT_EQ(counter->flyingCoins[0].Get()->AnchoredPosition(), scattered[0]);
    Frames(200);
    // For an icon of 100 by 100 at (-40, -50) this is the screen extent less (140, 150).
    const glm::vec2 destination = icon->AnchoredPosition() + extent - icon->Size();
    // 60 frames at 30 per second: the first coin keeps 0.98^60 of its way, the fifth 0.94^60.
    const struct {
        size_t coin;
        float keep;
    } shares[] = {{0, 0.98f}, {4, 0.94f}};
    // The share is taken per frame, so the expected values hold for 30 frames per second alone.
    // The first coin has about 0.30 of its way left and the fifth about 0.02, so neither reaches
    // the icon before it vanishes.
    for (const auto& s : shares) {
        const glm::vec2 p = counter->flyingCoins[s.coin].Get()->AnchoredPosition();
        const float left = glm::length(destination - p) / glm::length(destination - scattered[s.coin]);
        EXPECT_NEAR(left, std::pow(s.keep, 60.0f), 0.01f) << "coin " << s.coin;
    }
}

TEST_F(FlyingCoins, ARewardCutShortByALoadAddsNothing) {
    Build(1);
    CurrencyHandler::ShowXPFly({0, 0}, 40);
    Frames(30);
    // The counter goes half a second into the flight, before the reward is due, and the pending 40
    // goes with it. The fixture's pointers to it must not be used from here on.
    Ctx().world.Destroy(counter->Object());
    Frames(200);
    EXPECT_EQ(Stored(), 0);
    LogCapture log;
    // The static call must cope with having no counter and report it instead of failing.
    CurrencyHandler::ShowXPFly({0, 0}, 40);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no coin counter"));
}

}  // namespace
}  // namespace bb::game
