#include <gtest/gtest.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/input/ScriptedInput.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/WorldText.h"
#include "src/gameplay/effects/FloatUp.h"
#include "src/gameplay/effects/TextPop.h"
#include "src/gameplay/effects/Vibration.h"

namespace bb::game {
namespace {

void Frames(int n) {
    for (int i = 0; i < n; ++i) RunFrame(Ctx(), 1.0 / 60.0);
}

TEST(Popups, APopupRisesOverItsRunningAnchorFadesAndGoesAwayEveryTimeItIsCalled) {
    SceneObject& runner = Ctx().world.CreateObject("runner");
    runner.SetTag("CamFollower");
    SceneObject& popup = Ctx().world.CreateObject("+1");
    WorldText& text = popup.AddComponent<WorldText>();
    text.color = {1, 1, 0, 1};
    FloatUp& up = popup.AddComponent<FloatUp>();
    up.rise = 2;
    up.duration = 1;
    popup.SetActive(false);
    for (int call = 0; call < 2; ++call) {
        runner.GetTransform().SetPosition({0, 0, 10.0f * float(call)});
        popup.GetTransform().SetPosition({0, 2, 10.0f * float(call)});
        popup.SetActive(true);
        Frames(30);  // half a second; the runner ran 5 ahead meanwhile
        runner.GetTransform().SetPosition({0, 0, 10.0f * float(call) + 5});
        Frames(1);
        const glm::vec3 p = popup.GetTransform().Position();
        EXPECT_NEAR(p.z, 10.0f * float(call) + 5, 1e-4f) << "it travels with its anchor";
        EXPECT_NEAR(p.y, 2 + 2 * up.Age(), 1e-4f);
        EXPECT_NEAR(text.color.a, 2 - 2 * up.Age(), 1e-3f) << "fading in its second half";
        Frames(30);
        EXPECT_FALSE(popup.ActiveSelf());
        EXPECT_EQ(text.color.a, 1.0f) << "ready for the next call";
    }
}

TEST(Popups, ALabelPopsWhenItsTextChangesButNotForTheTextItStartedWith) {
    InstallTweens(Ctx());
    SceneObject& o = Ctx().world.CreateObject("Points");
    TextLabel& label = o.AddComponent<TextLabel>();
    label.SetText("12");
    o.AddComponent<TextPop>();
    Frames(5);
    EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec3(1.0f));
    label.SetText("13");
    Frames(4);
    EXPECT_GT(o.GetTransform().LocalScale().x, 1.01f);
    Frames(30);
    EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST(Popups, VibrationBuzzesPhonesOnly) {
    for (Platform platform : {Platform::Desktop, Platform::Phone}) {
        ResetContext();
        auto input = std::make_unique<ScriptedInput>();
        input->SetPlatform(platform);
        Input& in = *input;
        Ctx().Install(SystemSlot::Input, std::move(input));
        Vibration& v = Ctx().world.CreateObject("buzz").AddComponent<Vibration>();
        v.Pulse();
        v.seconds = 0;
        v.Pulse();  // no length, no buzz
        EXPECT_EQ(in.Vibrations(), platform == Platform::Phone ? 1 : 0);
    }
}

}  // namespace
}  // namespace bb::game
