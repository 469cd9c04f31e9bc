#include "app/Session.h"

#include <memory>

#include "app/DemoRunner.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioMixer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/storage/PrefsStore.h"
#include "src/gameplay/GameSettings.h"

namespace bb::app {

namespace {
int logSink = 0;

// The services of the frame, each in its slot (see engine/core/FrameLoop.cpp).
void InstallEngineServices(Context& ctx) {
    InstallTweens(ctx);
    InstallAnimation(ctx);
    InstallUi(ctx);
    InstallAudio(ctx);
}

void CopyLogIntoTrace() {
    logSink = EngineLog().AddSink([](LogLevel level, std::string_view msg) {
        if (EngineTrace().Enabled()) EngineTrace().Write("log", {{"level", LogLevelName(level)}, {"msg", msg}});
    });
}
}  // namespace

int StartSession(const AppOptions& o, std::string& error) {
    Context& ctx = Ctx();
    ctx.headless = o.headless;
    ctx.random.Seed(o.seed);
    if (!o.tracePath.empty() && !ctx.trace.Open(o.tracePath)) {
        error = "cannot write the trace file '" + o.tracePath + "'";
        return kBadUsage;
    }
    CopyLogIntoTrace();
    OpenPrefs(o.profileDir.empty() ? DefaultProfileFolder() : o.profileDir);

    std::unique_ptr<ScriptedInput> input;
    try {
        input = std::make_unique<ScriptedInput>(o.inputPath.empty() ? ScriptedInput()
                                                                    : ScriptedInput::FromFile(o.inputPath));
    } catch (const InputScriptError& e) {
        error = e.what();
        return kBadContent;
    }
    input->SetPlatform(o.platform == "phone" ? Platform::Phone : Platform::Desktop);
    ctx.Install(SystemSlot::Input, std::move(input));

    InstallEngineServices(ctx);
    try {
        game::GameSettings::LoadDefaultOrThrow();
    } catch (const game::GameSettingsError& e) {
        error = e.what();
        return kBadContent;
    }
    BuildDemoScene();
    return kOk;
}

void EndSession() {
    EngineLog().RemoveSink(logSink);
    EngineTrace().Close();
}

}  // namespace bb::app
