/*
 * Runs one play session inside the editor's window, from a temporary copy of the edited document.
 * The editor's options are copied and trimmed, the engine context is reset, and a loop then feeds
 * window events, steps and draws frames until something ends it. A failed start skips the loop but
 * goes through the same teardown of renderer, session, context and folder. The editor's own
 * context is gone afterwards, so the caller has to build it again.
 */
#include "app/EditPlay.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/EditPanels.h"
#include "app/Session.h"
#include "app/StopSignal.h"
#include "engine/content/ContentError.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/files/SafeFile.h"
#include "engine/input/WindowInput.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

namespace bb::app {

bool PlayFromEditor(const AppOptions& o, Window& window, EditPanels& panels, const nlohmann::ordered_json& doc,
                    bool bot, int64_t& frame, std::string& error) {
    // mkdtemp rewrites the six X characters in place, so it needs this string's own writable
    // buffer.
    std::string folder = (std::filesystem::temp_directory_path() / "bigbump-play-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        error = "cannot make a folder to play in";
        return false;
    }
    // Named as the edited file, so the level reads as itself on the screens.
    const std::string scene =
        folder + "/" + std::filesystem::path(o.editScene).filename().replace_extension(".json").string();
    if (!SafeFile::WriteWhole(scene, doc.dump(1) + "\n", error)) return false;
    // The editor's commands, input script and output paths must not act on the play session. The
    // screenshot is still taken below, from o rather than play.
    AppOptions play = o;
    play.editScene.clear();
    play.save = false;
    play.commandsPath.clear();
    play.inputPath.clear();
    play.screenshotPath.clear();
    play.tracePath.clear();
    play.scene = scene;
    play.profileDir = folder + "/profile";
    play.bot = bot ? "greedy" : "";
    play.headless = false;

    ResetContext();
    Context& ctx = Ctx();
    bool ok = StartSession(play, error) == kOk;
    // Stays null when the bot plays; otherwise the context owns the device and this only points at
    // it.
    WindowInput* input = nullptr;
    Renderer* renderer = nullptr;
    if (ok && !bot) {
        auto devices = std::make_unique<WindowInput>();
        input = devices.get();
        ctx.Install(SystemSlot::Input, std::move(devices));
    }
    if (ok) renderer = InstallRenderer(ctx, window, error);
    ok = ok && renderer;
    using Clock = std::chrono::steady_clock;
    // Started after loading, so the first frame's step leaves out the load time.
    auto last = Clock::now();
    try {
        for (bool playing = ok; playing && !StopSignal();) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                panels.HandlePlay(e);
                if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) ||
                    (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F5))
                    playing = false;
                else
                    window.Handle(e, input);
            }
            const auto now = Clock::now();
            // A two second stall advances the game by 0.1 s only, and the lower bound keeps the
            // step above zero.
            const double dt = std::clamp(std::chrono::duration<double>(now - last).count(), 1e-4, 0.1);
            last = now;
            RunFrame(ctx, dt);
            renderer->Draw();
            if (panels.PlayOverlay(bot)) playing = false;
            ++frame;
            // Captured before Swap, while the frame just drawn is still in the back buffer.
            if (frame == o.screenshotFrame) {
                const bb::Screenshot shot = bb::Screenshot::Capture(window);
                std::string why;
                if (shot.WritePng(o.screenshotPath, why))
                    std::printf("bigbump edit: wrote %s (%dx%d) at frame %lld, playing\n", o.screenshotPath.c_str(),
                                shot.width, shot.height, (long long)frame);
                else
                    std::fprintf(stderr, "bigbump: %s\n", why.c_str());
            }
            window.Swap();
            // A negative frames means no limit. With frames 10 and screenshotFrame 30 the play
            // runs to frame 30, so the picture is not missed.
            if (o.frames >= 0 && frame >= std::max(o.frames, o.screenshotFrame)) playing = false;
        }
    } catch (const ContentError& e) {
        error = e.what();
        ok = false;
    }
    ctx.Install(SystemSlot::Render, nullptr);
    EndSession();
    ResetContext();
    // With an error code, a folder that cannot be removed neither throws nor changes the result.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return ok;
}

}  // namespace bb::app
