/*
 * SetUp fills and shares the settings, installs tweens and physics into the context, then has
 * Build create the managers, input, cameras and player. A test adds characters with MakeNpc,
 * advances time with Frames and checks the result through the member pointers, StateOf and the
 * journal. FxProbe components on the player and on each character write to that one journal, so
 * the order of effects across objects can be checked too.
 */
#pragma once
// A small play scene built in code for the gameplay tests: the state holder,
// the input, points, run starter, a camera rig, a player with three bodies and
// two meshes, and crowd characters on demand. Effects land in a journal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/FollowFraming.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/TweenSystem.h"
#include "src/flow/LevelStarter.h"
#include "src/gameplay/crowd/BumpableNPC.h"
#include "src/gameplay/player/GameMechanicHandler.h"
#include "src/gameplay/player/InputManager.h"
#include "src/gameplay/player/PlayerAnimator.h"
#include "src/gameplay/player/PlayerController.h"
#include "src/gameplay/player/PointsManager.h"
#include "src/phase/GameStatesManager.h"
#include "src/shared/GameSettings.h"
#include "src/shared/Tags.h"
#include "src/utilities/EffectPlayer.h"
#include "tests/src/shared/SharedSettings.h"

namespace bb::game::testing {

// Everything fired or heard, in order: "object:label" for effects, "die:name" for death listeners.
inline std::vector<std::string>& Journal() { return Ctx().Statics<std::vector<std::string>>(); }

// Stands in for the effect invoker: writes each label it is asked to fire into the journal
// (an entry fired by position as "#index"). Authored event lists reach it by its operation.
class FxProbe : public Component, public EffectPlayer {
public:
    void DoEventLabel(std::string label) { Journal().push_back(Object().Name() + ":" + label); }
    // Both overrides go through DoEventLabel, so an effect reads the same in the journal whether
    // code or an authored event list fired it.
    void PlayLabel(const std::string& label) override { DoEventLabel(label); }
    // Entry 3 fired on the player's probe is journalled as "player:#3".
    void PlayEntry(int32_t index) override { DoEventLabel(std::string(1, '#').append(std::to_string(index))); }
};
// An inline variable is initialised once for the whole program, however many test files include
// this header, so the type is registered a single time.
inline const bool fxProbeRegistered = TypeBuilder<FxProbe>("FxProbe").Op("DoEventLabel", &FxProbe::DoEventLabel).Done();

// These are layer numbers, not masks: SetLayer takes them as they are, while the settings need
// them shifted into bits.
constexpr int kPlayerLayer = 8;
constexpr int kNpcLayer = 9;

// The crowd's animator states, without clips.
inline std::shared_ptr<const AnimatorController> CrowdController() {
    // One layer is enough, since StateOf reads layer 0. The names are what matter here: a test
    // compares the current state by name.
    auto c = std::make_shared<AnimatorController>();
    AnimatorLayer base;
    base.name = "Base";
    for (const char* s : {"idle1", "idle2", "idleLoss", "chase", "angryIdle", "cheer"})
        base.states.push_back({s, -1, 1.0f});
    c->layers.push_back(base);
    return c;
}

class PlayScene : public ::testing::Test {
protected:
    void SetUp() override {
        (void)fxProbeRegistered;
        // One bit for each layer: 1 << 8 is 256 for the player and 1 << 9 is 512 for the crowd, so
        // neither mask matches the other's layer.
        settings.playerMask = 1 << kPlayerLayer;
        settings.npcMask = 1 << kNpcLayer;
        settings.forwardSpeed = 10;
        settings.forwardSpeedMax = 14;
        settings.loseScreenDelay = 1;
        // Shared only once filled in, and before Build creates the first component, so code that
        // reads the settings while the scene is being made already finds these values.
        ShareSettings(settings);
        InstallTweens(Ctx());
        InstallPhysics(Ctx());
        Build();
    }

    // Needs the installs in SetUp to have run. The player comes last, and within it the handler
    // comes last, because the handler refers to the animator, controller, probe and meshes made
    // before it.
    void Build() {
        World& w = Ctx().world;
        SceneObject& managers = w.CreateObject("managers");
        managers.AddComponent<GameStatesManager>();
        points = &managers.AddComponent<PointsManager>();
        starter = &managers.AddComponent<LevelStarter>();
        SceneObject& input = w.CreateObject("input");
        input.SetTag(tags::kInputManager);
        inputManager = &input.AddComponent<InputManager>();
        SceneObject& vcamObj = w.CreateObject("vcam");
        vcam = &vcamObj.AddComponent<VirtualCamera>();
        framing = &vcamObj.AddComponent<FollowFraming>();
        w.CreateObject("main camera").AddComponent<CameraBrain>();

        player = &w.CreateObject("player");
        player->SetTag(tags::kPlayer);
        player->SetLayer(kPlayerLayer);
        // Each part becomes the parent of the next, giving the chain player/Body/Hips/Spine. The
        // bodies list keeps that order, so bodies[0] is Body and bodies[2] is Spine.
        SceneObject* parent = player;
        for (const char* name : {"Body", "Hips", "Spine"}) {
            SceneObject& part = w.CreateObject(name, parent);
            bodies.push_back(&part.AddComponent<RigidBody>());
            parent = &part;
        }
        SceneObject& model = w.CreateObject("model", player);
        meshes = {&model.AddComponent<SkinnedMesh>(), &w.CreateObject("model2", &model).AddComponent<SkinnedMesh>()};
        // Added ahead of the handler, whose fxSystem is filled below by looking this probe up on
        // the player.
        player->AddComponent<FxProbe>();
        animator = &player->AddComponent<PlayerAnimator>();
        controller = &player->AddComponent<PlayerController>();
        controller->playerTransform = player;
        controller->playerModelTransform = &model;
        // The handler's authored references are set before its creation step, as a scene load would.
        w.BeginBuild();
        gm = &player->AddComponent<GameMechanicHandler>();
        gm->playerAnimator = animator;
        gm->playerController = controller;
        gm->fxSystem = Handle<Component>(player->GetComponent<FxProbe>());
        for (SkinnedMesh* m : meshes) gm->playerMeshRenderers.emplace_back(m);
        // Closes the bracket opened by BeginBuild and names the player as the object built.
        // Handler references assigned after this point would come too late for its creation step.
        w.EndBuild({player});
        // The controller and the handler refer to each other, and the controller exists first, so
        // this half of the link is made last. It is not yet set while the handler's creation step
        // runs.
        controller->playerStateManager = gm;
    }

    // A crowd character at (x, z) of size 1 + add, with a two-body rig, a marker and an effect probe.
    BumpableNPC& MakeNpc(const std::string& name, float x, float z, float add, const std::string& tag = "",
                         bool ignoredArm = false) {
        World& w = Ctx().world;
        SceneObject& root = w.CreateObject(name);
        root.SetLayer(kNpcLayer);
        if (!tag.empty()) root.SetTag(tag);
        root.GetTransform().SetPosition({x, 0, z});
        root.AddComponent<RigidBody>().SetKinematic(true);
        SceneObject& hips = w.CreateObject("Hips", &root);
        hips.AddComponent<RigidBody>();
        // The optional third body hangs below the hips, starts kinematic and carries the ignore
        // tag, so a test can tell it apart from the hips body, which is not made kinematic here.
        if (ignoredArm) {
            SceneObject& arm = w.CreateObject("arm", &hips);
            arm.SetTag(tags::kRagdollIgnore);
            arm.AddComponent<RigidBody>().SetKinematic(true);
        }
        w.CreateObject("mesh", &root).AddComponent<SkinnedMesh>();
        SceneObject& marker = w.CreateObject("danger", &root);
        root.AddComponent<FxProbe>();
        Animator& anim = root.AddComponent<Animator>();
        anim.SetController(CrowdController());
        // As with the player's handler, the size, marker, animator and probe have to be in place
        // before EndBuild. Changing startSizeAddition on the returned character is too late for
        // anything its creation step derives from it, which is why the size is a parameter.
        w.BeginBuild();
        BumpableNPC& npc = root.AddComponent<BumpableNPC>();
        npc.startSizeAddition = add;
        npc.dangerObject = &marker;
        npc.npcAnimator = &anim;
        npc.FX = Handle<Component>(root.GetComponent<FxProbe>());
        w.EndBuild({&root});
        return npc;
    }

    // Runs whole frames of a fixed length, independent of the real clock, so results repeat. With
    // the default step, Frames(60) passes one second.
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) RunFrame(Ctx(), dt);
    }
    // Relies on the Animator sitting on the same object as the character, as MakeNpc arranges.
    static std::string StateOf(const BumpableNPC& npc) {
        return npc.Object().GetComponent<Animator>()->CurrentStateName(0);
    }

    // GoogleTest makes a new fixture object for each test, so a test may change its settings
    // without altering this member for the next. The pointers below are null until Build runs and
    // refer to objects created through the world; the fixture does not own them.
    GameSettings settings;
    PointsManager* points = nullptr;
    LevelStarter* starter = nullptr;
    InputManager* inputManager = nullptr;
    VirtualCamera* vcam = nullptr;
    FollowFraming* framing = nullptr;
    SceneObject* player = nullptr;
    std::vector<RigidBody*> bodies;
    std::vector<SkinnedMesh*> meshes;
    PlayerAnimator* animator = nullptr;
    PlayerController* controller = nullptr;
    GameMechanicHandler* gm = nullptr;
};

}  // namespace bb::game::testing
