#include "app/Bots.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/input/Input.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/SdkServices.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/UiButton.h"
#include "src/flow/Loader.h"
#include "src/gameplay/crowd/BumpableNPC.h"
#include "src/gameplay/finale/PunchTiming.h"
#include "src/gameplay/obstacles/Obstacle.h"
#include "src/gameplay/obstacles/ObstacleCollisionCallback.h"
#include "src/gameplay/player/GameMechanicHandler.h"
#include "src/gameplay/player/InputManager.h"
#include "src/gameplay/player/PlayerController.h"
#include "src/phase/GameStatesManager.h"
#include "src/shared/GameConst.h"
#include "src/shared/GameSettings.h"
#include "src/shared/SettingsSource.h"
#include "src/shared/Tags.h"
#include "src/shop/OutfitCatalog.h"
#include "src/shop/ShopScreen.h"
#include "src/shop/Wardrobe.h"

namespace bb::app {

namespace {

using game::GameMechanicHandler;

// The common part of every bot: start the run from the home screen, then
// steer toward the x its policy asks for, with the scheme the settings choose.
class SteeringBot : public Input {
public:
    bool shops = false;  // visits the coin shop before each run

protected:
    // The lane x the player should head for this frame.
    virtual float TargetX(const GameMechanicHandler& player, double time) = 0;

    void Poll(uint64_t frame, InputFrame& out) override {
        (void)frame;
        if (GoThroughTheShell()) return;
        GameMechanicHandler* player = EngineWorld().FindSingle<GameMechanicHandler>();
        if (!player || !game::GameStatesManager::instance()) return;
        const auto state = game::GameStatesManager::GetCurrentState();
        if (state != game::GameStates::homeScreen) shopped_ = false;
        if (state == game::GameStates::homeScreen && player->characterState() == game::PlayerState::Idling) {
            if (shops && !shopped_ && Shop()) return;
            // Press the start button as a person would; without one, do what it does.
            for (UiButton* b : EngineWorld().FindAll<UiButton>())
                if (b->Object().Name() == "Start Button" && b->ActiveAndEnabled()) return b->Click();
            if (SceneObject* tagged = EngineWorld().FindWithTag(game::tags::kPlayer))
                if (auto* gm = tagged->GetComponent<GameMechanicHandler>()) gm->BeginMoving();
            return;
        }
        // The finale's timing tap: let go of the drag, and tap as the needle crosses the middle.
        if (const game::PunchTiming* timing = EngineWorld().FindSingle<game::PunchTiming>();
            timing && timing->Sweeping()) {
            if (timing->NearMiddle()) {
                out.buttons[0] = true;
                out.touching = true;
            }
            return;
        }
        if (player->characterState() != game::PlayerState::Moving) return;
        Steer(*player, TargetX(*player, EngineClock().Time()), out);
    }

private:
    // Between runs the bot acts as a person in front of the screens would:
    // it waits while the curtain hides a load, reads the game-over screen for
    // a moment, then continues after a win or restarts after a loss, so one
    // session plays level after level. True while the shell has the screen.
    bool GoThroughTheShell() {
        // A shown interstitial covers the game: close it once its close button is offered.
        if (auto* services = Ctx().SystemAs<sdk::SdkServices>(SystemSlot::Services);
            services && services->Ads().Showing()) {
            if (services->Ads().CloseButtonShown()) services->Ads().PressClose();
            return true;
        }
        if (const game::Loader* loader = game::Loader::instance(); loader && loader->Loading()) return true;
        if (!game::GameStatesManager::instance() ||
            game::GameStatesManager::GetCurrentState() != game::GameStates::gameOver) {
            gameOverSince_ = -1;
            return false;
        }
        const double now = EngineClock().Time();
        if (gameOverSince_ < 0) gameOverSince_ = now;
        if (now - gameOverSince_ < kReadingSeconds) return true;
        for (UiButton* b : EngineWorld().FindAll<UiButton>()) {
            const std::string& name = b->Object().Name();
            if ((name == "Continue Button" || name == "Restart Button") && b->ActiveAndEnabled()) {
                b->Click();
                gameOverSince_ = -1;
                break;
            }
        }
        return true;
    }

    // One step of a visit to the shop, through its buttons as a person
    // would: open it, press the dearest outfit the coins pay for (that buys
    // and wears it), close it. False once the visit is over.
    bool Shop() {
        game::ShopScreen* shop = EngineWorld().FindSingle<game::ShopScreen>();
        const game::OutfitCatalog* catalog = game::OutfitCatalog::Default();
        if (!shop || !catalog || shop->Rows().empty()) {
            shopped_ = true;
            return false;
        }
        const game::Wardrobe wardrobe(*catalog);
        const int32_t coins = Prefs().GetInt(game::GameConst::PREFS_CURRENT_COINS, 0);
        // Only a step up from what it wears.
        const int32_t wornPrice = wardrobe.WornOutfit().price;
        int pick = -1;
        for (size_t i = 0; i < catalog->outfits.size(); ++i) {
            const game::Outfit& o = catalog->outfits[i];
            if (!wardrobe.Owns(o.id) && o.price <= coins && o.price > wornPrice &&
                (pick < 0 || o.price > catalog->outfits[size_t(pick)].price))
                pick = int(i);
        }
        const auto press = [](SceneObject* at, const char* name) {
            SceneObject* o = at ? at->FindChild(name) : nullptr;
            UiButton* b = o ? o->GetComponent<UiButton>() : nullptr;
            if (b && b->ActiveAndEnabled()) b->Click();
        };
        if (pick < 0) {
            if (!shop->IsOpen()) {
                shopped_ = true;
                return false;
            }
            for (UiButton* b : EngineWorld().FindAll<UiButton>())
                if (b->Object().Name() == "Close Button" && b->ActiveAndEnabled()) b->Click();
            return true;
        }
        if (!shop->IsOpen()) {
            for (UiButton* b : EngineWorld().FindAll<UiButton>())
                if (b->Object().Name() == "Shop Button" && b->ActiveAndEnabled()) b->Click();
            if (!shop->IsOpen()) shopped_ = true;  // no way into the shop: play on
            return true;
        }
        press(shop->Rows()[size_t(pick)].Get(), "Button");
        return true;
    }

    bool shopped_ = false;
    static constexpr double kReadingSeconds = 1.0;
    double gameOverSince_ = -1;

    void Steer(const GameMechanicHandler& player, float target, InputFrame& out) {
        SteerToward(player, target, 4.0f, out);
    }
};

// Weaves across the lane: x = 6 sin(0.7 t).
class SineBot : public SteeringBot {
    float TargetX(const GameMechanicHandler&, double time) override { return float(6 * std::sin(0.7 * time)); }
};

// Heads for the nearest smaller crowd character ahead, and away from larger
// ones and obstacles in the way.
class GreedyBot : public SteeringBot {
    float TargetX(const GameMechanicHandler& player, double) override {
        const glm::vec3 p = player.GetTransform().Position();
        const float size = player.playerCurrentSize();
        float best = p.x, bestDist = std::numeric_limits<float>::max();
        struct Danger {
            float x, z, r;
        };
        std::vector<Danger> dangers;
        for (game::BumpableNPC* npc : EngineWorld().FindAll<game::BumpableNPC>()) {
            const glm::vec3 q = npc->GetTransform().Position();
            const float dz = q.z - p.z;
            if (dz > 30 || npc->hitAlready()) continue;
            if (npc->npcSize() > size) {
                // Clear of the two bodies' widths (they grow with size), with room to spare,
                // until the larger one is that far behind.
                const float r = 0.4f * npc->npcSize() + 0.45f * size + 0.5f;
                if (dz > -r) dangers.push_back({q.x, q.z, r});
            } else if (dz < 0.5f) {
                continue;
            } else if (const float d = dz + 2 * std::fabs(q.x - p.x); d < bestDist) {
                bestDist = d;
                best = q.x;
            }
        }
        // Where each obstacle's volume is now (a swinging block is not where its obstacle stands).
        for (game::ObstacleCollisionCallback* v : EngineWorld().FindAll<game::ObstacleCollisionCallback>()) {
            const glm::vec3 q = v->GetTransform().Position();
            const float halfWidth = 0.5f * v->GetTransform().LossyScale().x;
            if (q.z - p.z > -1 && q.z - p.z < 14) dangers.push_back({q.x, q.z, halfWidth + 0.45f * size + 0.6f});
        }
        // Among lane positions, the one nearest the prey that no danger ahead blocks.
        float pick = best, pickCost = std::numeric_limits<float>::max();
        for (float x = -7.5f; x <= 7.5f; x += 0.5f) {
            float cost = std::fabs(x - best) + 0.2f * std::fabs(x - p.x);
            for (const Danger& d : dangers) {
                const float dz = d.z - p.z;
                if (dz >= 12) continue;
                // One beside the player is the worst to steer into or across; one ahead
                // weighs less the more time there is to get round it.
                const bool beside = dz < d.r;
                const bool across = beside && (d.x - p.x) * (d.x - x) < 0;
                if (std::fabs(d.x - x) < d.r || across)
                    cost += beside ? 300.0f : 100.0f * std::clamp(1.5f - dz / 12.0f, 0.3f, 1.5f);
            }
            if (cost < pickCost) {
                pickCost = cost;
                pick = x;
            }
        }
        return pick;
    }
};

}  // namespace

void SteerToward(const GameMechanicHandler& player, float targetX, float closeOverFrames, InputFrame& out) {
    const float error = targetX - player.GetTransform().Position().x;
    const game::GameSettings* s = game::SettingsSource::Load();
    const game::PlayerController* pc = EngineWorld().FindSingle<game::PlayerController>();
    if (!s || !pc) return;
    if (s->inputType == game::InputType::KEYBOARD) {
        const float step = pc->currentXSpeed() * EngineClock().DeltaTime();
        if (error > step * 0.5f)
            out.keys.set(size_t(Key::D));
        else if (error < -step * 0.5f)
            out.keys.set(size_t(Key::A));
        return;
    }
    // A drag of v axis units moves the player v * xSpeed * dt; aim to
    // close the gap over a few frames, as a hand would.
    const float dt = std::max(EngineClock().DeltaTime(), 1e-4f);
    const float xs = std::max(pc->currentXSpeed(), 1e-4f);
    float v = error / (closeOverFrames * xs * dt);
    v = std::clamp(v, -5.0f, 5.0f);
    out.buttons[0] = true;
    out.touching = true;
    // The device reports travel; the axis reads it normalised to a 60 Hz frame.
    out.pointerDelta.x = v * float(EngineClock().UnscaledDeltaTime() / Input::kAxisFrame);
}

bool KnownBot(const std::string& name) { return name == "sine" || name == "greedy"; }

std::unique_ptr<Input> MakeBot(const std::string& name, bool shops) {
    std::unique_ptr<SteeringBot> bot;
    if (name == "sine") bot = std::make_unique<SineBot>();
    if (name == "greedy") bot = std::make_unique<GreedyBot>();
    if (bot) bot->shops = shops;
    return bot;
}

}  // namespace bb::app
