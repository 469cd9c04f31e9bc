#pragma once
// Sets an engine context up as a headless run of the game does, for the
// scenario tests that play shipped levels with their real content and physics.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/runtime/Context.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"

namespace bb::test {

// Installs the scripted input (returned, for tests that read or extend it) and
// the physics, tween, animation and UI systems of a headless run.
inline ScriptedInput& InstallPlaySystems(Context& ctx, std::vector<ScriptedInput::Event> script = {}) {
    auto input = std::make_unique<ScriptedInput>(std::move(script));
    ScriptedInput& scripted = *input;
    ctx.Install(SystemSlot::Input, std::move(input));
    InstallPhysics(ctx);
    InstallTweens(ctx);
    InstallAnimation(ctx);
    InstallUi(ctx);
    return scripted;
}

// Loads a level as the loader plays it: the game scene alone, the level added,
// the game scene made active.
inline void LoadLevelOverGameScene(Context& ctx, const std::string& level) {
    auto scenes = std::make_unique<SceneManager>(std::vector<std::string>{"GameScene", level});
    SceneManager& manager = *scenes;
    ctx.Install(SystemSlot::Scenes, std::move(scenes));
    Scene& game = manager.LoadNow("GameScene");
    manager.LoadNow(level, LoadMode::Additive);
    manager.SetActiveScene(game);
}

}  // namespace bb::test
