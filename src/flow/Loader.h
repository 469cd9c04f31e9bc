#pragma once
#include <string>
#include <vector>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/runtime/Routine.h"

namespace bb {
class UiImage;
}

namespace bb::game {

// The one component that survives every scene change. It loads what is
// played (the game scene alone, then the stored level's scene on top), hides
// the loads behind a curtain, shows the title card once at launch, owns the
// level sequence with its wrap-around and counts level changes for the
// interstitial ad. The curtain and the title card live in its own persistent
// hierarchy.
class Loader : public Component {
public:
    // The level scene names in play order; index = stored level.
    std::vector<std::string> sceneNames;
    Handle<UiImage> LoadingImage;  // the curtain
    Handle<UiImage> splashImage;   // the title card
    const std::string gameSceneName = "GameScene";
    // Set once the title card has faded; the curtain never goes before it.
    bool gameSplashLoaded = false;
    int32_t frame = 60;
    static constexpr const char* PREFS_ADCOUNTER = "PREFS_ADCOUNTER";

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // The registered loader, or null.
    static Loader* instance();
    // Advances the stored level (wrapping after the last) and loads it.
    static void LoadNextGame();
    // Loads the same level again.
    static void RestartGame();
    // Whether the play scenes were last loaded by RestartGame.
    static bool IsRestarted();

    // For the command line's --scene: the launch plays this scene instead of
    // the stored level and skips the title card. A level is added over the
    // game scene; a scene that is not a level (alone = true) is loaded by
    // itself. Continue and restart play it again; the stored level is left
    // alone. Empty clears it. Set before the loader starts.
    static void PlayOnly(std::string scene, bool alone);

    // Whether the curtain is up: a load is under way or has just ended.
    bool Loading() const;

    // The level being played, as labels, level data and analytics name it:
    // a pinned scene's place in sceneNames (the stored level is not moved
    // for it), otherwise the stored level. A pinned scene that is not in the
    // list (a generated level file) has no place and reads the stored level.
    static int32_t PlayedLevel();

    // The stored level ("CurrentLevel", default 0) and level-change count.
    static int32_t currentSceneIndex();
    static int32_t currentAdCounter();

private:
    void IncreaseSceneIndex();
    void AddToAdCounter();
    void EnableLoadingImage();
    Routine LoadSceneAsync();
    Routine DisableLoadingImage();
    Routine ShowGameSplash();
    static Loader* Registered(const char* operation);

    bool duplicate_ = false;
    uint64_t loadSerial_ = 0;  // counts loads begun, so a fade knows when a newer load took over
};

}  // namespace bb::game
