#include <gtest/gtest.h>

#include <string>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSlider.h"
#include "src/gameplay/finale/SliderLevelValue.h"
#include "src/phase/GameStatesManager.h"
#include "src/shared/Tags.h"
#include "tests/engine/scene/ContentFixture.h"

namespace bb::game {
namespace {

// The bar on the in-game screen, a player and an end point, which survive
// loads as the game scene's do, and empty scenes loaded beside them or alone.
class ProgressBar : public test::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        Write("build", {{"scenes", nlohmann::json::array()}});
        InstallScenes(Ctx());
        World& w = Ctx().world;
        player = &w.CreateObject("player");
        player->SetTag(tags::kPlayer);
        end = &w.CreateObject("end");
        end->SetTag(tags::kEndLevelPoint);
        SceneObject& bar = w.CreateObject("bar");
        slider = &bar.AddComponent<UiSlider>();
        group = &bar.AddComponent<UiGroup>();
        label = &w.CreateObject("label", &bar).AddComponent<TextLabel>();
        w.BeginBuild();
        progress = &bar.AddComponent<SliderLevelValue>();
        progress->slider = slider;
        progress->sliderTxt = label;
        progress->sliderAlpha = group;
        w.EndBuild({&bar});
        for (SceneObject* o : {player, end, &bar}) o->SurviveLoads();
    }
    void Loaded(const std::string& name, LoadMode mode) {
        Write("scenes/" + name, {{"objects", nlohmann::json::array()}});
        SceneManager& scenes = SceneManager::Get();
        scenes.LoadNow(scenes.AddSceneFile(File("scenes/" + name)), mode);
    }
    void Frame() { RunFrame(Ctx(), 1.0 / 60.0); }

    SceneObject* player = nullptr;
    SceneObject* end = nullptr;
    UiSlider* slider = nullptr;
    UiGroup* group = nullptr;
    TextLabel* label = nullptr;
    SliderLevelValue* progress = nullptr;
};

TEST_F(ProgressBar, AddedLevelSetsTheRangeFromDistancesAndTracks) {
    player->GetTransform().SetPosition({0, 0, 5});
    end->GetTransform().SetPosition({0, 0, 205});
    Loaded("Level_12", LoadMode::Additive);
    EXPECT_EQ(label->Text(), "Level 12");
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_TRUE(progress->running());
    EXPECT_EQ(slider->MinValue(), 5.0f);
    EXPECT_EQ(slider->MaxValue(), 205.0f);
    EXPECT_EQ(slider->Value(), 5.0f);
    player->GetTransform().SetPosition({0, 0, 105});
    Frame();
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.5f);
    // Sideways counts: the bar measures from the world origin.
    player->GetTransform().SetPosition({3, 0, 4});
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 5.0f);
    // Past the end the bar is full; once the player is gone it keeps its value.
    player->GetTransform().SetPosition({0, 0, 300});
    Frame();
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 1.0f);
    Ctx().world.Destroy(*player);
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 1.0f);
}

TEST_F(ProgressBar, SceneLoadedAloneOnlyHidesAndRelabels) {
    group->SetAlpha(1);
    Loaded("My_Big_Level", LoadMode::Single);
    EXPECT_EQ(label->Text(), "My Big Level");
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(progress->running());
    // A level without an end point does not start the bar either.
    Ctx().world.Destroy(*end);
    Frame();
    Loaded("Level_2", LoadMode::Additive);
    EXPECT_FALSE(progress->running());
}

// The bar is not a child of the in-game screen, so it must leave with it:
// a death (no finale step hides it) must not leave it over the lose screen.
TEST_F(ProgressBar, EitherRunEndHidesTheShownBar) {
    Ctx().world.CreateObject("managers").AddComponent<GameStatesManager>();
    Loaded("Level_3", LoadMode::Additive);
    for (const bool win : {false, true}) {
        group->SetAlpha(1);  // shown at the run's start
        GameStatesManager::ChangeGameState(GameStates::inGame);
        EXPECT_EQ(group->Alpha(), 1.0f);
        GameStatesManager::ChangeGameState(GameStates::gameOver, win);
        EXPECT_EQ(group->Alpha(), 0.0f) << (win ? "won" : "lost");
    }
}

TEST_F(ProgressBar, ListensOnceAndStopsWithItsComponent) {
    const size_t before = SceneManager::SceneLoaded().Count();
    const size_t overBefore = GameStatesManager::onGameOver().Count();
    progress->OnCreate();  // created again: still one listener
    EXPECT_EQ(SceneManager::SceneLoaded().Count(), before);
    EXPECT_EQ(GameStatesManager::onGameOver().Count(), overBefore);
    Ctx().world.Destroy(progress->Object());
    Frame();
    EXPECT_EQ(SceneManager::SceneLoaded().Count(), before - 1);
    EXPECT_EQ(GameStatesManager::onGameOver().Count(), overBefore - 1);
}

}  // namespace
}  // namespace bb::game
