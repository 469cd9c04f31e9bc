/*
 * Builds the finale's objects in code and keeps raw pointers to them, so that tests can call the
 * components directly and read their state. SetUp fills the settings, lets PlayScene build the
 * base scene, and then adds objects that lean on it, such as the gauge, which needs the points
 * manager. Components with references to fill are added between BeginBuild and EndBuild, with the
 * references set before the build closes. SetUp may run again after ResetContext, so it assigns
 * every pointer anew.
 */
#pragma once
// The play scene of the gameplay tests with the finale added: the ender
// sequence with its camera, the punch gauge, a progress-bar display, and a
// final NPC built in code (an anchor body, hips, chest and an ignored arm).
#include "tests/src/gameplay/GameplayFixture.h"

#include "engine/scene/EventList.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "src/gameplay/finale/FinalNPC.h"
#include "src/gameplay/finale/LevelEnderSequence.h"
#include "src/gameplay/finale/UIFistForceDisplay.h"
#include "src/shared/Tags.h"
#include "src/utilities/EventInvoker.h"

namespace bb::game::testing {

class FinaleScene : public PlayScene {
protected:
    // The settings come before PlayScene::SetUp so that the base scene is built with these values
    // already in place; the rest comes after it because it uses points and vcam.
    void SetUp() override {
        settings.finalNPCUpwardForceMult = 160;
        settings.finalNPCForwardForceMult = 2;
        settings.failWaterScreenDelay = 2;
        settings.playerSizeIncrement = 0.25f;
        settings.playerSizeMin = 1;
        settings.playerSizeMax = 3;
        settings.forwardSpeedSizeMult = 0.2f;
        settings.cameraMinZoom = 10;
        settings.cameraMaxZoom = 15;
        settings.cameraZoomChangeMult = 5;
        PlayScene::SetUp();
        World& w = Ctx().world;
        SceneObject& box = w.CreateObject("gauge");
        gaugeBox = &box.AddComponent<UiRect>();
        gaugeText = &w.CreateObject("gauge text", &box).AddComponent<TextLabel>();
        SceneObject& g = w.CreateObject("gauge driver");
        w.BeginBuild();
        gauge = &g.AddComponent<UIFistForceDisplay>();
        gauge->displayBox = gaugeBox;
        gauge->forceTxt = gaugeText;
        gauge->pointsManager = points;
        w.EndBuild({&g});

        slider = &w.CreateObject("progress");
        // No field hands this bar to the ender, so the tag is what marks it as the object to hide
        // when the finale begins or fails.
        slider->SetTag(tags::kProgressSlider);
        SceneObject& fc = w.CreateObject("final cam");
        finalCam = &fc.AddComponent<VirtualCamera>();
        // Level with the play camera, so the final one does not win by rank and a test can see the
        // sequence itself bring it live.
        finalCam->priority = vcam->priority;
        SceneObject& e = w.CreateObject("ender");
        w.BeginBuild();
        ender = &e.AddComponent<LevelEnderSequence>();
        ender->finalCam = finalCam;
        w.EndBuild({&e});
        BuildFinalNpc();
    }

    // The tree is root, then Hips, with the arm and Chest both under Hips. The root and the arm
    // start kinematic and the other two do not, which lets tests tell bodies that go limp from
    // those that keep their setting.
    void BuildFinalNpc() {
        World& w = Ctx().world;
        SceneObject& root = w.CreateObject("final npc");
        root.AddComponent<RigidBody>().SetKinematic(true);
        SceneObject& hips = w.CreateObject("Hips", &root);
        // Assigned, not appended, so a second SetUp drops the bodies of the earlier scene. Tests
        // use fixed indices, so the order must stay as it is.
        npcBodies = {root.GetComponent<RigidBody>(), &hips.AddComponent<RigidBody>()};
        SceneObject& arm = w.CreateObject("arm", &hips);
        arm.SetTag(tags::kRagdollIgnore);
        npcBodies.push_back(&arm.AddComponent<RigidBody>());
        npcBodies.back()->SetKinematic(true);
        SceneObject& chest = w.CreateObject("Chest", &hips);
        npcBodies.push_back(&chest.AddComponent<RigidBody>());
        // With mass 2 an impulse gives half its size as velocity: 160 upward becomes 80.
        for (RigidBody* rb : npcBodies) rb->SetMass(2);
        root.AddComponent<FxProbe>();
        EventInvoker& fx = root.AddComponent<EventInvoker>();
        fx.Events.resize(2);
        // The two entries carry different labels, so the journal shows which one was fired: a
        // launch must use index 1.
        for (int i = 0; i < 2; ++i)
            fx.Events[size_t(i)].UEvent.Add(
                {root.GetHandle(), "FxProbe", "DoEventLabel", std::string(i ? "launch" : "entry 0")});
        Animator& anim = root.AddComponent<Animator>();
        anim.SetController(CrowdController());
        // FinalNPC is added last, when the bodies, the animator and the effects it works with
        // already exist.
        w.BeginBuild();
        finalNpc = &root.AddComponent<FinalNPC>();
        finalNpc->npcAnimator = &anim;
        finalNpc->FX = &fx;
        w.EndBuild({&root});
    }

    UiRect* gaugeBox = nullptr;
    TextLabel* gaugeText = nullptr;
    UIFistForceDisplay* gauge = nullptr;
    SceneObject* slider = nullptr;
    VirtualCamera* finalCam = nullptr;
    LevelEnderSequence* ender = nullptr;
    FinalNPC* finalNpc = nullptr;
    std::vector<RigidBody*> npcBodies;  // anchor, hips, ignored arm, chest
};

}  // namespace bb::game::testing
