#pragma once
#include <string>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/scene/Scene.h"

namespace bb {
class TextLabel;
class UiGroup;
class UiSlider;
}  // namespace bb

namespace bb::game {

// The progress bar of the in-game screen, with the level's name: how far the
// player has come from where the level put it toward the level's end point,
// both measured as distances from the world origin. It starts tracking when
// a level scene is added to the game scene.
class SliderLevelValue : public Component {
public:
    // Authored.
    Handle<UiSlider> slider;
    Handle<TextLabel> sliderTxt;
    Handle<UiGroup> sliderAlpha;  // optional: fades the whole bar

    void OnCreate() override;
    // While enabled, the bar shows itself when the player begins to run.
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnDestroy() override;

    // Opacity of the whole bar (nothing without a fading group).
    void SetAlpha(float v);
    // The bar shows the player's current distance from the world origin.
    void UpdateValue();

    bool running() const { return running_; }
    // "Level 12" for "Level_12".
    static std::string DisplayName(std::string sceneName);

private:
    void Init(const Scene& current, LoadMode loadSceneMode);
    bool NullCheck() const;

    Handle<SceneObject> playerPos;
    Handle<SceneObject> endPos;
    bool running_ = false;
};

}  // namespace bb::game
