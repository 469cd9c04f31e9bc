#include "bench/SurvivorBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/Bots.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/input/Input.h"
#include "src/gameplay/crowd/BumpableNPC.h"
#include "src/gameplay/player/GameMechanicHandler.h"
#include "src/gameplay/player/PlayerController.h"
#include "src/phase/GameStatesManager.h"
#include "src/shared/GameSettings.h"
#include "src/shared/SettingsSource.h"
#include "src/shared/Tags.h"

namespace bb::bench {

namespace {

using game::BumpableNPC;
using game::GameMechanicHandler;
using game::PlayerState;

class SurvivorBot : public Input {
    void Poll(uint64_t, InputFrame& out) override {
        GameMechanicHandler* player = EngineWorld().FindSingle<GameMechanicHandler>();
        if (!player || !game::GameStatesManager::instance()) return;
        if (game::GameStatesManager::GetCurrentState() == game::GameStates::homeScreen &&
            player->characterState() == PlayerState::Idling) {
            if (SceneObject* tagged = EngineWorld().FindWithTag(game::tags::kPlayer))
                if (auto* gm = tagged->GetComponent<GameMechanicHandler>()) gm->BeginMoving();
            return;
        }
        if (player->characterState() != PlayerState::Moving) return;
        if (lane_.empty()) Survey();
        Steer(*player, TargetX(*player), out);
    }

    struct Standing {
        float z;
        Handle<BumpableNPC> npc;
    };
    // A character ahead: where it stands, how far both bodies reach, whether it kills.
    struct Seen {
        float x, dz, reach;
        bool danger;
    };

    void Survey() {
        for (BumpableNPC* npc : EngineWorld().FindAll<BumpableNPC>())
            lane_.push_back({npc->GetTransform().Position().z, npc});
        std::sort(lane_.begin(), lane_.end(), [](const Standing& a, const Standing& b) { return a.z < b.z; });
    }

    float TargetX(const GameMechanicHandler& player) {
        const glm::vec3 p = player.GetTransform().Position();
        const float size = player.playerCurrentSize();
        std::vector<Seen>& seen = seen_;
        seen.clear();
        auto it = std::lower_bound(lane_.begin(), lane_.end(), p.z - 1.5f,
                                   [](const Standing& s, float z) { return s.z < z; });
        for (; it != lane_.end() && it->z < p.z + kLook; ++it) {
            const BumpableNPC* npc = it->npc.Get();
            if (!npc || npc->hitAlready() || npc->dead()) continue;
            const glm::vec3 q = npc->GetTransform().Position();
            const bool danger = npc->npcSize() > size;
            seen.push_back({q.x, q.z - p.z, 0.45f * npc->npcSize() + 0.55f * size + 0.45f, danger});
        }
        // Each lane x is judged by the dangers its straight path from here would
        // pass, the nearer the worse, and by how close it leads to prey.
        float pick = p.x, pickCost = std::numeric_limits<float>::max();
        for (float x = -7.5f; x <= 7.5f; x += 0.25f) {
            float cost = 0.05f * std::fabs(x - p.x);
            float prey = kLook;
            for (const Seen& s : seen) {
                const float reachAt = std::clamp(s.dz / 3.0f, 0.0f, 1.0f);  // the path reaches x over ~3 units
                const float pathX = p.x + (x - p.x) * reachAt;
                const float off = std::fabs(pathX - s.x);
                if (s.danger && off < s.reach) cost += 100.0f * (kLook - std::max(0.0f, s.dz));
                if (!s.danger && s.dz > 0 && off < 0.8f) prey = std::min(prey, s.dz);
            }
            cost += 0.5f * prey;
            if (cost < pickCost) {
                pickCost = cost;
                pick = x;
            }
        }
        return pick;
    }

    // Drags toward the x as a hand would, or holds a key, as the settings choose;
    // it closes the gap faster than the game's bots, to dodge in a dense crowd.
    void Steer(const GameMechanicHandler& player, float target, InputFrame& out) {
        app::SteerToward(player, target, 2.0f, out);
    }

    static constexpr float kLook = 10.0f;
    std::vector<Standing> lane_;  // the crowd by lane position, taken when the run begins
    std::vector<Seen> seen_;
};

}  // namespace

std::unique_ptr<Input> MakeSurvivorBot() { return std::make_unique<SurvivorBot>(); }

}  // namespace bb::bench
