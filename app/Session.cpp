#include "app/Session.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/Bots.h"
#include "app/OutputPaths.h"
#include "app/SdkSetup.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/Trace.h"
#include "engine/files/ProfileLock.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PrefsStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "src/flow/Loader.h"
#include "src/flow/StoredProgress.h"
#include "src/shared/GameSettings.h"

namespace bb::app {

namespace {
int logSink = 0;
// One game at a time on a profile: a second one would write its copy of the save over the first's.
ProfileLock profileLock;
std::string lockNote;  // why the profile is played unlocked, for the log once it is open

// The services of the frame, each in its slot (see engine/core/runtime/FrameLoop.cpp).
void InstallEngineServices(Context& ctx) {
    InstallPhysics(ctx);
    InstallTweens(ctx);
    InstallAnimation(ctx);
    InstallUi(ctx);
    InstallAudio(ctx);
}

// The game always opens at the launch scene, the first of the build list,
// whose loader plays the stored level. A scene asked for on the command line
// is handed to that loader: a level (one the loader lists, or a generated
// level file) is played over the game scene, anything else opens alone.
void OpenFirstScene(SceneManager& scenes, const std::string& scene, bool sceneFile) {
    const std::string& launch = scenes.BuildList().front();
    scenes.LoadNow(launch);
    if (scene.empty() || scene == launch) return;
    game::Loader* loader = game::Loader::instance();
    if (!loader) {
        // A content folder without a loader: the scene is all there is.
        scenes.LoadNow(scene);
        return;
    }
    const auto& levels = loader->sceneNames;
    const bool level = sceneFile || std::find(levels.begin(), levels.end(), scene) != levels.end();
    game::Loader::PlayOnly(scene, !level);
}

void CopyLogIntoTrace() {
    logSink = EngineLog().AddSink([](LogLevel level, std::string_view msg) {
        if (EngineTrace().Enabled()) EngineTrace().Write("log", {{"level", LogLevelName(level)}, {"msg", msg}});
    });
}
}  // namespace

int LockProfile(const AppOptions& o, std::string& error) {
    if (profileLock.Held()) return kOk;
    const std::string profile = o.profileDir.empty() ? DefaultProfileFolder() : o.profileDir;
    std::error_code ec;
    std::filesystem::create_directories(profile, ec);
    switch (profileLock.Acquire(profile, lockNote)) {
        case ProfileLock::Result::InUse:
            error = lockNote + "; close that game first, or play another profile (--profile DIR)";
            lockNote.clear();
            return kProfileInUse;
        case ProfileLock::Result::Unlocked:
            break;  // said once the log is open: nothing can be saved in such a folder anyway
        case ProfileLock::Result::Held:
            ProfileLock::RemoveLeftTemporaries(profile);
            break;
    }
    return kOk;
}

int StartSession(const AppOptions& o, std::string& error) {
    Context& ctx = Ctx();
    ctx.headless = o.headless;
    ctx.random.Seed(o.seed);
    ctx.log.SetMinimumLevel(o.logLevel == "debug"     ? LogLevel::Debug
                            : o.logLevel == "warning" ? LogLevel::Warning
                            : o.logLevel == "error"   ? LogLevel::Error
                                                      : LogLevel::Info);
    const std::string profile = o.profileDir.empty() ? DefaultProfileFolder() : o.profileDir;
    if (!o.contentDir.empty()) SetContentRoot(o.contentDir);
    if (!ContentRootFound()) {
        error =
            "no content folder: none beside the program, in its ../share/bigbump or above it (give one with "
            "--content DIR)";
        return kBadContent;
    }
    if (!OutputsClear(o, profile, ContentRoot(), error)) return kBadUsage;
    if (int code = LockProfile(o, error); code != kOk) return code;
    if (!o.tracePath.empty() && !ctx.trace.Open(o.tracePath)) {
        error = "cannot write the trace: " + ctx.trace.Error();
        return kBadUsage;
    }
    CopyLogIntoTrace();
    if (!lockNote.empty()) EngineLog().Warning("profile: " + lockNote);
    lockNote.clear();
    OpenPrefs(profile);
    game::RepairStoredProgress(Prefs());
    InstallServices(o, Prefs().Folder(), o.headless);

    std::unique_ptr<Input> input;
    try {
        if (!o.bot.empty())
            input = MakeBot(o.bot, o.botShops);
        else if (!o.inputPath.empty())
            input = std::make_unique<ScriptedInput>(ScriptedInput::FromFile(o.inputPath));
        else
            input = std::make_unique<ScriptedInput>();
    } catch (const InputScriptError& e) {
        error = e.what();
        return kBadContent;
    }
    input->SetPlatform(o.platform == "desktop" ? Platform::Desktop : Platform::Phone);
    ctx.Install(SystemSlot::Input, std::move(input));

    InstallEngineServices(ctx);
    try {
        game::GameSettings::LoadDefaultOrThrow();
        InstallScenes(ctx);
        SceneManager& scenes = SceneManager::Get();
        std::string scene = o.scene;
        // A path names a scene file outside the build list, such as a generated level.
        const bool sceneFile = scene.find('/') != std::string::npos || scene.ends_with(".json");
        if (sceneFile) {
            if (!std::filesystem::is_regular_file(scene)) {
                error = "--scene: no scene file '" + scene + "'";
                return kBadUsage;
            }
            scene = scenes.AddSceneFile(scene);
        }
        if (!scene.empty() && !scenes.CanLoad(scene)) {
            error = "no scene '" + o.scene + "' in the build list of " + ContentRoot() + "/build.json";
            return kBadUsage;
        }
        if (scenes.BuildList().empty()) {
            error = ContentRoot() + "/build.json: field 'scenes': the build list is empty";
            return kBadContent;
        }
        OpenFirstScene(scenes, scene, sceneFile);
    } catch (const game::GameSettingsError& e) {
        error = e.what();
        return kBadContent;
    } catch (const ContentError& e) {
        error = e.what();
        return kBadContent;
    }
    return kOk;
}

std::string EndSession() {
    EngineLog().RemoveSink(logSink);
    std::string error;
    if (!EngineTrace().Close()) error = "the trace is not whole: " + EngineTrace().Error();
    profileLock.Release();
    return error;
}

}  // namespace bb::app
