#include "src/flow/Loader.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/UiImage.h"
#include "src/ad/AdController.h"
#include "src/phase/GameStatesManager.h"
#include "src/shared/GameConst.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<Loader>("Loader")
                            .Field("sceneNames", &Loader::sceneNames)
                            .Field("LoadingImage", &Loader::LoadingImage)
                            .Field("splashImage", &Loader::splashImage)
                            .Done();

// Class-level state, kept in the engine context so that tests start clean.
struct LoaderStatics {
    Handle<Loader> instance;
    // Written by LoadNextGame and RestartGame alone, so it is false at launch.
    bool isRestart = false;
    std::string pinnedScene;
    // Has a meaning only while pinnedScene is not empty.
    bool pinnedAlone = false;
};
LoaderStatics& Statics() { return Ctx().Statics<LoaderStatics>(); }

// Only alpha changes: a colour step of (0, 0, 0, a).
void LowerAlpha(const Handle<UiImage>& image, float step) {
    if (UiImage* i = image.Get()) i->SetColor(i->Color() - glm::vec4(0, 0, 0, step));
}
}  // namespace

void Loader::OnCreate() {
    (void)registered;
    LoaderStatics& s = Statics();
    if (Loader* first = s.instance.Get(); first && first != this) {
        // The first loader keeps the game; a newcomer leaves without a trace.
        duplicate_ = true;
        EngineWorld().Destroy(Object());
        return;
    }
    s.instance = this;
    Object().SurviveLoads();
}

void Loader::OnStart() {
    // Keeps a newcomer from starting a second load, should this still run on the object being
    // destroyed.
    if (duplicate_) return;
    StartRoutine(LoadSceneAsync());
    if (Statics().pinnedScene.empty()) {
        StartRoutine(ShowGameSplash());
    } else {
        // A scene opened from the command line is not a launch: no title card.
        if (UiImage* splash = splashImage.Get()) splash->Object().SetActive(false);
        // ShowGameSplash, which otherwise sets this, does not run here; without it the curtain's
        // fade would wait for good.
        gameSplashLoaded = true;
    }
}

void Loader::OnDestroy() {
    // A duplicate on its way out must not unregister the first loader.
    if (Statics().instance.Get() == this) Statics().instance.Reset();
}

Loader* Loader::instance() { return Statics().instance.Get(); }

Loader* Loader::Registered(const char* operation) {
    Loader* l = instance();
    if (!l) EngineLog().Error(std::string("Loader: no loader registered; ") + operation + " loads nothing");
    return l;
}

void Loader::LoadNextGame() {
    Loader* l = Registered("LoadNextGame");
    if (!l) return;
    Statics().isRestart = false;
    // The stored level moves before the load starts, because LoadSceneAsync picks its scene from
    // it.
    l->IncreaseSceneIndex();
    l->EnableLoadingImage();
    l->StartRoutine(l->LoadSceneAsync());
    l->AddToAdCounter();
}

void Loader::RestartGame() {
    Loader* l = Registered("RestartGame");
    if (!l) return;
    Statics().isRestart = true;
    // Only a restart after the run ended is a change of level; one from the pause menu breaks off a run.
    const GameStatesManager* states = GameStatesManager::instance();
    const bool afterRun = states && states->currentState == GameStates::gameOver;
    l->EnableLoadingImage();
    l->StartRoutine(l->LoadSceneAsync());
    if (afterRun) l->AddToAdCounter();
}

bool Loader::IsRestarted() { return Statics().isRestart; }

void Loader::PlayOnly(std::string scene, bool alone) {
    Statics().pinnedScene = std::move(scene);
    Statics().pinnedAlone = alone;
}

int32_t Loader::PlayedLevel() {
    const std::string& pinned = Statics().pinnedScene;
    // With sceneNames A, B, C and C pinned over the game scene, the result is 2, whatever level is
    // stored.
    if (const Loader* l = instance(); l && !pinned.empty() && !Statics().pinnedAlone) {
        for (size_t i = 0; i < l->sceneNames.size(); ++i)
            if (l->sceneNames[i] == pinned) return int32_t(i);
    }
    return currentSceneIndex();
}

int32_t Loader::currentSceneIndex() { return Prefs().GetInt(GameConst::PREFS_CURRENT_LEVEL, 0); }
int32_t Loader::currentAdCounter() { return Prefs().GetInt(PREFS_ADCOUNTER, 0); }

bool Loader::Loading() const {
    const UiImage* curtain = LoadingImage.Get();
    return curtain && curtain->Object().ActiveInHierarchy();
}

void Loader::IncreaseSceneIndex() {
    // A scene played from the command line keeps the player's place in the sequence.
    if (!Statics().pinnedScene.empty()) return;
    const int32_t n = int32_t(sceneNames.size());
    const int32_t current = currentSceneIndex();
    // With three scenes the level runs 0, 1, 2, 0. An empty list makes n - 1 equal -1, so level 0
    // stays 0.
    Prefs().SetInt(GameConst::PREFS_CURRENT_LEVEL, current < n - 1 ? current + 1 : 0);
}

void Loader::AddToAdCounter() {
    const int32_t counter = currentAdCounter();
    // From 0, three calls store 1, 2 and 3, and the fourth asks for the ad and stores 0. The count
    // restarts even when there is no ad controller.
    if (counter >= 3) {
        Prefs().SetInt(PREFS_ADCOUNTER, 0);
        // The ad is requested after the next load has begun.
        if (AdController* ad = AdController::Instance()) ad->ShowAd();
        return;
    }
    Prefs().SetInt(PREFS_ADCOUNTER, counter + 1);
}

void Loader::EnableLoadingImage() {
    UiImage* curtain = LoadingImage.Get();
    if (!curtain) {
        EngineLog().Error("Loader: no loading curtain (field 'LoadingImage'); loads are not hidden");
        return;
    }
    // An earlier fade has taken the alpha down, so full opacity is restored before the curtain is
    // shown.
    curtain->SetColor({0, 0, 0, 1});
    curtain->Object().Root().SetActive(true);
}

Routine Loader::LoadSceneAsync() {
    // Raised before the first wait, so a fade still running from an earlier load finds a different
    // number and stops.
    ++loadSerial_;
    // The launch comes here straight from OnStart, so the curtain has to be raised here too and
    // not just by the callers.
    EnableLoadingImage();
    SceneManager& scenes = SceneManager::Get();
    const LoaderStatics& s = Statics();
    if (!s.pinnedScene.empty() && s.pinnedAlone) {
        co_await scenes.LoadAsync(s.pinnedScene, LoadMode::Single);
        StartRoutine(DisableLoadingImage());
        co_return;
    }
    co_await scenes.LoadAsync(gameSceneName, LoadMode::Single);
    if (!s.pinnedScene.empty()) {
        co_await scenes.LoadAsync(s.pinnedScene, LoadMode::Additive);
    } else if (!sceneNames.empty()) {
        // Deleting the key makes currentSceneIndex read its default 0. With three scenes a stored
        // 7 is above last = 2, so it is deleted and scene 0 loads. The index is read afresh after
        // each check, and i < 0 is tested before i is used as a position in the list.
        const int32_t last = int32_t(sceneNames.size()) - 1;
        // A stored level that does not name a playable scene starts the player over.
        if (currentSceneIndex() > last) Prefs().DeleteKey(GameConst::PREFS_CURRENT_LEVEL);
        if (const int32_t i = currentSceneIndex(); i < 0 || !scenes.CanLoad(sceneNames[size_t(i)]))
            Prefs().DeleteKey(GameConst::PREFS_CURRENT_LEVEL);
        co_await scenes.LoadAsync(sceneNames[size_t(currentSceneIndex())], LoadMode::Additive);
    }
    // The level was added last, yet the game scene is the one to be active.
    if (Scene* game = scenes.GetSceneByName(gameSceneName)) scenes.SetActiveScene(*game);
    StartRoutine(DisableLoadingImage());
}

Routine Loader::DisableLoadingImage() {
    // A load begun meanwhile owns the curtain: this fade stops, so the curtain
    // neither thins nor goes (taking the loader and its load with it) under it.
    const uint64_t serial = loadSerial_;
    const float step = 1.0f / 30.0f;
    // Counting from 29 to 0 gives 30 passes of 1/30 each, so alpha goes from 1 to about 0 over 30
    // frames, whatever their length.
    int32_t counter = 29;
    do {
        if (loadSerial_ != serial) co_return;
        LowerAlpha(LoadingImage, step);
        co_await NextFrame{};
        --counter;
    } while (counter >= 0);
    co_await WaitUntil{[this] { return gameSplashLoaded; }};
    // The wait for the title card can last many frames, so a load may have begun since the last
    // check.
    if (loadSerial_ != serial) co_return;
    if (UiImage* curtain = LoadingImage.Get()) curtain->Object().Root().SetActive(false);
}

Routine Loader::ShowGameSplash() {
    co_await WaitSeconds{1.0f};
    // Sixty steps of 1/60 take the card from opaque to about clear, one step a frame, after the
    // second it stands still.
    frame = 60;
    const float step = 1.0f / float(frame);
    while (frame-- > 0) {
        LowerAlpha(splashImage, step);
        co_await NextFrame{};
    }
    if (UiImage* splash = splashImage.Get()) splash->Object().SetActive(false);
    // Releases a curtain fade waiting in DisableLoadingImage, so it comes after the card is
    // hidden.
    gameSplashLoaded = true;
}

}  // namespace bb::game
