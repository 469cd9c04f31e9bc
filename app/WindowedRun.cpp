#include "app/WindowedRun.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/FramePacer.h"
#include "app/HeadlessRunner.h"
#include "app/PageLoop.h"
#include "app/Session.h"
#include "app/StopSignal.h"
#include "app/WindowSettings.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/ContentError.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/Platform.h"
#include "engine/input/WindowInput.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/UiSystem.h"
#include "src/shared/PlayerSettings.h"

namespace bb::app {

namespace {

// Longest frame the windowed loop lets the game see, so that a stall (a
// dragged window, a breakpoint) does not throw everything across the lane.
constexpr double kMaxFrameSeconds = 0.1;

struct Run {
    explicit Run(const AppOptions& o) : options(o) {}
    const AppOptions options;
    Window window;
    Renderer* renderer = nullptr;
    std::unique_ptr<Renderer> headlessRenderer;  // drawn by hand, outside the frame loop
    WindowInput* input = nullptr;                // null when a script drives the game
    WindowSettings settings;
    FramePacer pacer;
};

int PlayHeadlessInstead(const AppOptions& o) {
    std::fprintf(stderr, "bigbump: no display, playing headless instead\n");
    AppOptions headless = o;
    headless.headless = true;
    if (headless.frames < 0) headless.frames = kDefaultHeadlessFrames;
    return headless.screenshotPath.empty() ? RunHeadless(headless) : RunWindowed(headless);
}

bool TakeScreenshot(Run& run, std::string& error) {
    const Screenshot shot = Screenshot::Capture(run.window);
    if (!shot.WritePng(run.options.screenshotPath, error)) return false;
    std::printf("bigbump: wrote %s (%dx%d) at frame %lld\n", run.options.screenshotPath.c_str(), shot.width,
                shot.height, (long long)run.options.screenshotFrame);
    return true;
}

// Installs the window's devices unless an input script already drives the game.
void InstallDevices(Run& run) {
    Context& ctx = Ctx();
    if (!run.options.inputPath.empty() || !run.options.bot.empty()) return;  // a script or a bot plays
    auto input = std::make_unique<WindowInput>();
    input->SetPlatform(run.options.platform == "phone" ? Platform::Phone : Platform::Desktop);
    // On desktop a pulse rumbles every connected gamepad that can.
    input->SetRumbler([](float seconds) {
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
        const Uint32 ms = Uint32(std::min(seconds, 2.0f) * 1000.0f);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            // Opened once and kept: closing a pad stops its rumble.
            static std::vector<SDL_GameController*> pads;
            SDL_GameController* pad = SDL_GameControllerOpen(i);
            if (!pad) continue;
            if (std::find(pads.begin(), pads.end(), pad) == pads.end())
                pads.push_back(pad);
            else
                SDL_GameControllerClose(pad);  // a second reference to one already kept
            SDL_GameControllerRumble(pad, 0x5000, 0xB000, ms);
        }
    });
    run.input = input.get();
    ctx.Install(SystemSlot::Input, std::move(input));
}

int PlayHeadless(Run& run) {
    Context& ctx = Ctx();
    const AppOptions& o = run.options;
    const int64_t frames = std::max<int64_t>(o.frames < 0 ? kDefaultHeadlessFrames : o.frames, o.screenshotFrame);
    // Only the frame of the screenshot is drawn; the others cost what a headless frame costs.
    for (int64_t i = 1; i <= frames && !StopSignal() && !ctx.trace.Failed(); ++i) {
        RunFrame(ctx, o.fixedDt);
        if (i == o.screenshotFrame) {
            run.renderer->Draw();
            std::string error;
            if (!TakeScreenshot(run, error)) {
                std::fprintf(stderr, "bigbump: %s\n", error.c_str());
                return kOutputFailed;
            }
        }
    }
    std::printf("bigbump headless: %lld frames, %.3f s of game time\n", (long long)frames, ctx.clock.Time());
    return kOk;
}

// The windowed loop, one frame a Step: the desktop calls it in a loop, a browser page from its
// animation frames.
struct WindowedLoop {
    using Clock = std::chrono::steady_clock;
    Run& run;
    Clock::time_point last = Clock::now();
    Clock::time_point started = Clock::now();
    int64_t frame = 0;
    int64_t lastFrame = -1;
    bool soundHeld = false;
    int code = kOk;

    explicit WindowedLoop(Run& r) : run(r) {
        // A screenshot asked for beyond --frames still gets its frame.
        const AppOptions& o = run.options;
        lastFrame = o.frames < 0 ? -1 : std::max(o.frames, o.screenshotFrame);
    }

    // Plays one frame; false once the game is over (the window closed, the frames played, an
    // output failed).
    bool Step() {
        Context& ctx = Ctx();
        const AppOptions& o = run.options;
        if (StopSignal() || ctx.trace.Failed() || !run.window.Pump(run.input)) return false;
        if (run.window.Paused() != soundHeld) {
            // Sounds hold with the game while the window has no focus.
            soundHeld = run.window.Paused();
            AudioMixer::Get().SetDevicePaused(soundHeld);
        }
        if (run.window.Paused()) {
            // No frames advance while unfocused; game time stands still. The
            // still picture is redrawn now and then, so an uncovered window is not left blank.
            // A page is called again by its next animation frame, which a hidden tab does not get.
            if (!kBrowser) SDL_Delay(50);
            run.renderer->Draw();
            run.window.Swap();
            last = Clock::now();
            return true;
        }
        const auto now = Clock::now();
        const double dt = std::min(std::chrono::duration<double>(now - last).count(), kMaxFrameSeconds);
        last = now;
        RunFrame(ctx, dt > 0.0 ? dt : 1e-4);
        ++frame;
        // Text events flow only while an input field has the focus (and phones show their keyboard).
        if (const auto* ui = ctx.SystemAs<UiSystem>(SystemSlot::Ui);
            ui && ui->WantsText() != bool(SDL_IsTextInputActive()))
            ui->WantsText() ? SDL_StartTextInput() : SDL_StopTextInput();
        if (frame == o.screenshotFrame) {
            std::string error;
            if (!TakeScreenshot(run, error)) {
                std::fprintf(stderr, "bigbump: %s\n", error.c_str());
                code = kOutputFailed;
                return false;
            }
        }
        run.window.Swap();
        // A browser page sizes its canvas and is paced by its animation frames.
        if (!kBrowser) run.settings.Follow(run.window, Prefs());
        if (!kBrowser)
            run.pacer.EndFrame(game::PlayerSettings::Read(Prefs()).frameCap, run.window.Vsync(),
                               run.window.RefreshRate());
        return !(lastFrame >= 0 && frame >= lastFrame);
    }

    int Finish() const {
        const AppOptions& o = run.options;
        if (!kBrowser) run.settings.Finish(run.window, Prefs());
        if (o.frames >= 0 && frame > 0) {
            const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
            std::fprintf(stderr, "bigbump: %lld frames in %.2f s, %.1f frames a second (%s)\n", (long long)frame,
                         seconds, double(frame) / seconds,
                         run.pacer.Capping()                                 ? "held to the frame cap"
                         : game::PlayerSettings::Read(Prefs()).frameCap == 0 ? "no frame cap"
                                                                             : "paced by the display");
        }
        if (!o.screenshotPath.empty() && frame < o.screenshotFrame)
            std::fprintf(stderr, "bigbump: the window closed before frame %lld; no screenshot written\n",
                         (long long)o.screenshotFrame);
        return code;
    }
};

// The end of a run: the renderer's GL objects must go while the window's context still exists.
int EndRun(Run& run, int code) {
    Ctx().Install(SystemSlot::Render, nullptr);
    run.headlessRenderer.reset();
    if (const std::string traceError = EndSession(); !traceError.empty()) {
        std::fprintf(stderr, "bigbump: %s\n", traceError.c_str());
        if (code == kOk) code = kOutputFailed;
    }
    return code;
}

}  // namespace

int RunWindowed(const AppOptions& o) {
    // Headless pictures come from SDL's offscreen driver, which needs no X server.
    if (o.headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // A second game on a profile says so before any window of its own opens.
    if (std::string busy; LockProfile(o, busy) != kOk) {
        std::fprintf(stderr, "bigbump: %s\n", busy.c_str());
        if (!o.headless)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "bigbump is already running", busy.c_str(), nullptr);
        return kProfileInUse;
    }
    // On the heap: a browser page's frames use it after this function has given the page its loop.
    auto runOwner = std::make_unique<Run>(o);
    Run& run = *runOwner;
    WindowDef def;
    // Shown once it has its size (WindowSettings::Start).
    def.hidden = true;
    def.vsync = !o.headless;
    def.needsDisplay = !o.headless && !kBrowser;
    std::string error;
    if (!run.window.Open(def, error)) {
        // Without a display the game plays headless; a display that cannot give the game its window says why.
        if (!o.headless && error.rfind("no display", 0) == 0) return PlayHeadlessInstead(o);
        std::fprintf(stderr, "bigbump: %s\n", error.c_str());
        if (!o.headless)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "bigbump cannot open its window", error.c_str(), nullptr);
        return kNoWindow;
    }
    EngineLog().Debug("window: " + run.window.Driver() + (run.window.Vsync() ? ", vsync" : ", no vsync"));
    if (int code = StartSession(o, error); code != kOk) {
        std::fprintf(stderr, "bigbump: %s\n", error.c_str());
        EndSession();
        return code;
    }
    Context& ctx = Ctx();
    // A browser page sizes its canvas itself.
    if (!o.headless && !kBrowser) run.settings.Start(run.window, Prefs());
    InstallDevices(run);
    if (!ctx.SystemAs<UiSystem>(SystemSlot::Ui)) InstallUi(ctx);
    if (auto* ui = ctx.SystemAs<UiSystem>(SystemSlot::Ui))
        run.window.onText = [ui](std::string_view t) { ui->TypeText(t); };
    if (o.headless) {
        run.headlessRenderer = std::make_unique<Renderer>(run.window);
        run.renderer = run.headlessRenderer->Init(error) ? run.headlessRenderer.get() : nullptr;
    } else {
        run.renderer = InstallRenderer(ctx, run.window, error);
    }
    if (!run.renderer) {
        std::fprintf(stderr, "bigbump: %s\n", error.c_str());
        EndSession();
        return kBadUsage;
    }
    int code = kOk;
    try {
        if (o.headless) {
            code = PlayHeadless(run);
        } else if (kBrowser) {
            // The page's animation frames play the game from here on; this never returns.
            auto loop = std::make_shared<WindowedLoop>(run);
            std::shared_ptr<Run> owner = std::move(runOwner);
            PlayInPage([loop] { return loop->Step(); }, [loop] { return loop->frame; },
                       [loop, owner] { return EndRun(*owner, loop->Finish()); });
        } else {
            WindowedLoop loop(run);
            while (loop.Step()) {}
            code = loop.Finish();
        }
    } catch (const ContentError& e) {
        // A scene or asset loaded during the run was malformed.
        std::fprintf(stderr, "bigbump: %s\n", e.what());
        code = kBadContent;
    }
    return EndRun(run, code);
}

}  // namespace bb::app
