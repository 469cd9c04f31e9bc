// What keeps a crowd cheap must not change play: the first level, steered
// the same way, gives the same trace (every trigger, knock, death and state,
// at the same frames) with the play ragdolls kept out of physics while
// animated and the far crowd held, as with every ragdoll body in the world
// and every character live.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "src/flow/UIButtonEvents.h"
#include "src/gameplay/character/CharacterBody.h"
#include "src/gameplay/crowd/CrowdActivator.h"
#include "src/gameplay/player/GameMechanicHandler.h"
#include "src/phase/GameStatesManager.h"
#include "src/shared/RunStats.h"
#include "tests/scenario/PlayLevel.h"

namespace bb::game {
namespace {

using Ev = ScriptedInput::Event;

enum class Shortcuts { Taken, None };

// The trace of a scripted weave down the shipped first level.
std::vector<std::string> PlayFirstLevel(Shortcuts shortcuts) {
    ResetContext();
    const std::string path = ::testing::TempDir() + "crowd_shortcuts_" + std::to_string(::getpid()) + ".jsonl";
    Context& ctx = Ctx();
    ctx.log.SetEcho(false);
    EXPECT_TRUE(ctx.trace.Open(path));
    std::vector<Ev> script;
    Ev hold;
    hold.frame = 20;
    hold.type = Ev::Type::Button;
    hold.down = true;
    script.push_back(hold);
    for (const auto& [frame, dx, frames] :
         {std::tuple{40, 1.5f, 60}, {160, -1.5f, 90}, {330, 1.5f, 80}, {500, -1.0f, 120}}) {
        Ev e;
        e.frame = uint64_t(frame);
        e.type = Ev::Type::Drag;
        e.value = {dx, 0};
        e.frames = uint64_t(frames);
        script.push_back(e);
    }
    ScriptedInput& scripted = test::InstallPlaySystems(ctx, script);
    test::LoadLevelOverGameScene(ctx, "Level_1");
    if (shortcuts == Shortcuts::None) {
        for (RigidBody* rb : ctx.world.FindAll<RigidBody>()) {
            rb->dormantWhileKinematic = false;
            rb->ApplyChanges();
        }
        for (CrowdActivator* a : ctx.world.FindAll<CrowdActivator>()) a->behind = a->ahead = a->reach = 1e6f;
    }
    size_t dormant = 0;
    for (RigidBody* rb : ctx.world.FindAll<RigidBody>()) dormant += rb->Dormant() ? 1 : 0;
    EXPECT_EQ(dormant > 0, shortcuts == Shortcuts::Taken) << dormant << " dormant bodies";
    RunFrame(ctx, 1.0 / 60.0);
    // Press start where the player would see it.
    const auto buttons = ctx.world.FindAll<UIButtonEvents>();
    EXPECT_EQ(buttons.size(), 1u);
    if (buttons.empty()) return {};
    const UiArea a = buttons.front()->Object().GetComponent<UiRect>()->Area();
    const float scale = ctx.world.FindSingle<Canvas>()->Scale();
    const glm::vec2 c = (a.min + a.size * 0.5f) * scale;
    Ev click;
    click.frame = 10;
    click.type = Ev::Type::Click;
    click.value = {c.x, float(EngineInput().ScreenHeight()) - c.y};
    scripted.Add(click);
    for (int i = 0; i < 60 * 40; ++i) {
        RunFrame(ctx, 1.0 / 60.0);
        const auto* holder = GameStatesManager::instance();
        if (holder && holder->currentState == GameStates::gameOver) break;
    }
    EXPECT_GT(RunStats::Get().bumps, 0) << "the weave knocks characters";
    for (const CrowdActivator* activator : ctx.world.FindAll<CrowdActivator>())
        EXPECT_EQ(activator->HeldCount() > 0, shortcuts == Shortcuts::Taken) << activator->HeldCount() << " held";
    ctx.trace.Close();
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::remove(path.c_str());
    return lines;
}

TEST(CrowdShortcuts, FirstLevelPlaysTheSameWithAndWithout) {
    const std::vector<std::string> taken = PlayFirstLevel(Shortcuts::Taken);
    const std::vector<std::string> none = PlayFirstLevel(Shortcuts::None);
    ASSERT_GT(taken.size(), 5u);
    EXPECT_EQ(taken, none);
}

// The loader plays a level as it does in the game: the game scene (which
// holds the crowd activator) first and for a few frames, then the level
// loaded over it. The activator takes the level's crowd in as it loads: the
// crowd the camera shows before the fog hides it has its body, the crowd
// beyond the fog is held and has none.
TEST(CrowdShortcuts, ALevelLoadedAfterTheGameSceneHasItsCrowdTakenIn) {
    ResetContext();
    Context& ctx = Ctx();
    ctx.log.SetEcho(false);
    test::InstallPlaySystems(ctx);
    auto scenes = std::make_unique<SceneManager>(std::vector<std::string>{"GameScene", "Level_1"});
    SceneManager& manager = *scenes;
    ctx.Install(SystemSlot::Scenes, std::move(scenes));
    manager.SetActiveScene(manager.LoadNow("GameScene"));
    for (int i = 0; i < 3; ++i) RunFrame(ctx, 1.0 / 60.0);
    // The camera still shows where the last level ended when the next one loads.
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    camera->GetTransform().SetPosition({0, 6, 400});
    const SceneLoad load = manager.LoadAsync("Level_1", LoadMode::Additive);
    for (int i = 0; i < 10 && !load.IsDone(); ++i) RunFrame(ctx, 1.0 / 60.0);
    ASSERT_TRUE(load.IsDone());
    // In the frame the level loads, the crowd about the player has its bodies already.
    const float startZ = ctx.world.FindSingle<GameMechanicHandler>()->GetTransform().Position().z;
    for (const CharacterBody* body : ctx.world.FindAll<CharacterBody>()) {
        if (!body->deferBody || body->GetTransform().Position().z > startZ + 100.0f) continue;
        EXPECT_TRUE(body->HasBody()) << body->Object().Name() << " in the frame the level loads";
    }
    for (int i = 0; i < 3; ++i) RunFrame(ctx, 1.0 / 60.0);
    const CrowdActivator* activator = ctx.world.FindSingle<CrowdActivator>();
    ASSERT_NE(activator, nullptr);
    EXPECT_GT(activator->HeldCount(), 0u);
    const glm::vec3 eye = camera->GetTransform().Position();
    const glm::vec3 view = camera->GetTransform().Forward();
    const float fogEnd = RenderSettings{}.fogEnd;
    size_t near = 0, far = 0;
    for (const CharacterBody* body : ctx.world.FindAll<CharacterBody>()) {
        if (!body->deferBody) continue;  // the player
        // The fog is laid on by depth along the view. A character reaches a few
        // units about its root, so one just beyond the fog's end may have a body.
        const float depth = glm::dot(body->GetTransform().Position() - eye, view);
        if (depth < 0 || (depth > fogEnd - 2.0f && depth < fogEnd + 15.0f)) continue;
        const bool isFar = depth > fogEnd;
        (isFar ? far : near) += 1;
        EXPECT_EQ(body->HasBody(), !isFar) << body->Object().Name() << " at depth " << depth;
    }
    EXPECT_GT(near, 0u);
    EXPECT_GT(far, 0u);
}

}  // namespace
}  // namespace bb::game
