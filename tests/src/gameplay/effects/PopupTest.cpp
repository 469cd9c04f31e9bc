#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/input/ScriptedInput.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/WorldText.h"
#include "src/gameplay/effects/FloatUp.h"
#include "src/gameplay/effects/PopupTally.h"
#include "src/gameplay/effects/TextPop.h"
#include "src/gameplay/effects/Vibration.h"
#include "src/utilities/Spawnhold.h"

namespace bb::game {
namespace {

void Frames(int n) {
    for (int i = 0; i < n; ++i) RunFrame(Ctx(), 1.0 / 60.0);
}

TEST(Popups, APopupRisesOverItsRunningAnchorFadesAndGoesAwayEveryTimeItIsCalled) {
    SceneObject& runner = Ctx().world.CreateObject("runner");
    // The tag is the one link between runner and popup; no reference is passed.
    runner.SetTag("CamFollower");
    SceneObject& popup = Ctx().world.CreateObject("+1");
    WorldText& text = popup.AddComponent<WorldText>();
    text.color = {1, 1, 0, 1};
    FloatUp& up = popup.AddComponent<FloatUp>();
    up.rise = 2;
    up.duration = 1;
    popup.SetActive(false);
    // The second round starts 10 further on, so an age, anchor place or alpha left from the first
    // would show.
    for (int call = 0; call < 2; ++call) {
        runner.GetTransform().SetPosition({0, 0, 10.0f * float(call)});
        popup.GetTransform().SetPosition({0, 2, 10.0f * float(call)});
        popup.SetActive(true);
        Frames(30);  // half a second; the runner ran 5 ahead meanwhile
        runner.GetTransform().SetPosition({0, 0, 10.0f * float(call) + 5});
        // This 31st frame lets the popup see the runner's new place and takes its age past one
        // half, where the fade formula starts to hold.
        Frames(1);
        const glm::vec3 p = popup.GetTransform().Position();
        EXPECT_NEAR(p.z, 10.0f * float(call) + 5, 1e-4f) << "it travels with its anchor";
        // At an age of 0.52, for example, the height is 3.04 and the alpha 0.96.
        EXPECT_NEAR(p.y, 2 + 2 * up.Age(), 1e-4f);
        EXPECT_NEAR(text.color.a, 2 - 2 * up.Age(), 1e-3f) << "fading in its second half";
        // Makes 61 frames in all, just past the duration of one second.
        Frames(30);
        EXPECT_FALSE(popup.ActiveSelf());
        EXPECT_EQ(text.color.a, 1.0f) << "ready for the next call";
    }
}

// Quick knocks count up in one popup ("+3") that pops again larger each time; a knock after a pause,
// or once its popup has gone, starts a new "+1".
TEST(Popups, QuickKnocksMergeIntoOneGrowingCount) {
    World& w = Ctx().world;
    SceneObject& source = w.CreateObject("+1");
    source.AddComponent<WorldText>().SetText("+1");
    source.AddComponent<FloatUp>().duration = 0.8f;
    source.SetActive(false);
    SceneObject& holder = w.CreateObject("Plus Popups");
    w.BeginBuild();
    Spawnhold& pool = holder.AddComponent<Spawnhold>();
    pool.SpawnableSource = &source;
    pool.PoolSize = 3;
    pool.RecycleOldObjects = true;
    pool.SpawnPosition = &holder;
    PopupTally& tally = holder.AddComponent<PopupTally>();
    w.EndBuild({&holder});
    const auto live = [&] {
        std::vector<std::string> texts;
        for (const Handle<SceneObject>& h : pool.PoolContents)
            if (const SceneObject* o = h.Get(); o && o->ActiveSelf())
                texts.push_back(o->GetComponent<WorldText>()->Text());
        return texts;
    };
    const struct {
        int framesBefore;
        std::vector<std::string> shown;  // sorted
    } steps[] = {
        {0, {"+1"}},        {12, {"+2"}},  // 0.2 s later: the same popup
        {30, {"+3"}},                      // 0.5 s later: still within the window
        {28, {"+1", "+3"}},                // 0.73 s after the last: past the window, a new one; the old still fades
        {120, {"+1"}},                     // after a long pause: a fresh one, the others gone
    };
    for (const auto& step : steps) {
        Frames(step.framesBefore);
        tally.Add(1);
        Frames(1);
        std::vector<std::string> shown = live();
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, step.shown) << "after " << step.framesBefore << " frames";
        if (step.shown == std::vector<std::string>{"+3"}) {
            // Settled after its pop, the "+3" stands larger than a "+1".
            Frames(15);
            EXPECT_NEAR(pool.LastCalled().back()->GetTransform().LocalScale().x, 1.0f + 2 * tally.growPerCount, 1e-4);
        }
    }
    // A long run of knocks counts on in place: the popup never climbs past one whole rise.
    Frames(120);
    const FloatUp& up = *source.GetComponent<FloatUp>();
    for (int i = 0; i < 20; ++i) {
        tally.Add(1);
        Frames(12);
        EXPECT_LE(pool.LastCalled().back()->GetTransform().Position().y, up.rise * up.duration + 1e-4f) << i;
    }
    EXPECT_EQ(tally.Total(), 20);
}

TEST(Popups, ALabelPopsWhenItsTextChangesButNotForTheTextItStartedWith) {
    InstallTweens(Ctx());
    SceneObject& o = Ctx().world.CreateObject("Points");
    TextLabel& label = o.AddComponent<TextLabel>();
    // Set before TextPop is added, so this is the text it starts with.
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
        // A new context for each platform, so the buzz count starts from zero.
        ResetContext();
        auto input = std::make_unique<ScriptedInput>();
        input->SetPlatform(platform);
        // Taken before the move, which empties the pointer; the context then owns the object.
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
