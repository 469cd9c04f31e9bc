/*
 * Drives a level progress bar from three events and a per-frame update. A scene load runs Init,
 * which hides the bar, writes the name and, for an added scene, finds the player and the end point
 * and sets the bar's range. The player's start shows the bar, and game over hides it. OnFrame
 * moves it only once Init has found both objects and while both still exist.
 */
#include "src/gameplay/finale/SliderLevelValue.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSlider.h"
#include "src/gameplay/run/RunState.h"
#include "src/phase/GameStatesManager.h"
#include "src/shared/Tags.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<SliderLevelValue>("SliderLevelValue")
                            .Field("slider", &SliderLevelValue::slider)
                            .Field("sliderTxt", &SliderLevelValue::sliderTxt)
                            .Field("sliderAlpha", &SliderLevelValue::sliderAlpha)
                            .Op("SetAlpha", &SliderLevelValue::SetAlpha)
                            .Op("UpdateValue", &SliderLevelValue::UpdateValue)
                            .Done();
constexpr const char* kListener = "SliderLevelValue.Init";
constexpr const char* kHideListener = "SliderLevelValue.Hide";
constexpr const char* kShowListener = "SliderLevelValue.Show";

// Measured from the world origin, not from the player's start: a start at distance 10 and an end
// at 110 make the range 10 to 110, and a player at 60 stands halfway.
float Distance(const SceneObject& o) { return glm::length(o.GetTransform().Position()); }
}  // namespace

// Works on its own copy of the name and replaces every underscore, so "Level_1_2" becomes "Level 1
// 2".
std::string SliderLevelValue::DisplayName(std::string sceneName) {
    std::replace(sceneName.begin(), sceneName.end(), '_', ' ');
    return sceneName;
}

void SliderLevelValue::OnCreate() {
    (void)registered;
    Sink<Scene&, LoadMode> loaded = SceneManager::SceneLoaded();
    // Subscribed once, however often created hooks run.
    loaded.Unsubscribe(this, kListener);
    // The callback holds a handle and not the bare pointer, so a call that comes after this
    // component is gone does nothing.
    loaded.Subscribe(this, kListener, [h = Handle<SliderLevelValue>(this)](Scene& s, LoadMode mode) {
        if (SliderLevelValue* self = h.Get()) self->Init(s, mode);
    });
    // The bar sits beside the screens rather than on the in-game screen (that
    // one is created inactive and would miss the level's load), so it leaves
    // with the in-game screen by itself: no bar over the win or lose screen,
    // whichever way the run ended.
    Sink<bool> over = GameStatesManager::onGameOver();
    over.Unsubscribe(this, kHideListener);
    over.Subscribe(this, kHideListener, [h = Handle<SliderLevelValue>(this)](bool) {
        if (SliderLevelValue* self = h.Get()) self->SetAlpha(0.0f);
    });
}

void SliderLevelValue::OnEnable() {
    // This callback uses the bare pointer, so OnDisable has to remove it under the same key before
    // the component goes away.
    RunState::Get().onPlayerStarted().Subscribe(this, kShowListener, [this] { SetAlpha(1.0f); });
}

void SliderLevelValue::OnDisable() { RunState::Get().onPlayerStarted().Unsubscribe(this, kShowListener); }

// Removes the two subscriptions made in OnCreate, which stay in force while the component is
// disabled.
void SliderLevelValue::OnDestroy() {
    SceneManager::SceneLoaded().Unsubscribe(this, kListener);
    GameStatesManager::onGameOver().Unsubscribe(this, kHideListener);
}

void SliderLevelValue::Init(const Scene& current, LoadMode loadSceneMode) {
    SetAlpha(0.0f);
    if (TextLabel* t = sliderTxt.Get()) t->SetText(DisplayName(current.name));
    // Other loads only hide the bar and change its text; the range and the tracked objects stay as
    // they were.
    if (loadSceneMode != LoadMode::Additive) return;
    World& w = EngineWorld();
    SceneObject* player = w.FindWithTag(tags::kPlayer);
    SceneObject* end = w.FindWithTag(tags::kEndLevelPoint);
    // Assigned before the check below, so a level that lacks one of the two clears its handle.
    // NullCheck then stops the updates even if running_ is still true from an earlier level.
    playerPos = player ? player->GetHandle() : Handle<SceneObject>();
    endPos = end ? end->GetHandle() : Handle<SceneObject>();
    if (!player || !end) return;
    if (UiSlider* s = slider.Get()) {
        // The range is set before the value, so that the bar holds the 0 against this level's
        // minimum.
        s->SetMinValue(Distance(*player));
        s->SetMaxValue(Distance(*end));
        s->SetValue(0.0f);  // held at the minimum by the bar itself
    }
    running_ = true;
}

// True when either object is gone, for example after its level was unloaded.
bool SliderLevelValue::NullCheck() const { return playerPos.Missing() || endPos.Missing(); }

void SliderLevelValue::OnFrame() {
    if (running_ && !NullCheck()) UpdateValue();
}

void SliderLevelValue::SetAlpha(float v) {
    if (UiGroup* g = sliderAlpha.Get()) g->SetAlpha(v);
}

void SliderLevelValue::UpdateValue() {
    const SceneObject* p = playerPos.Get();
    if (UiSlider* s = slider.Get(); s && p) s->SetValue(Distance(*p));
}

}  // namespace bb::game
