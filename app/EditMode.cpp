#include "app/EditMode.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/EditSession.h"
#include "app/Session.h"
#include "app/StopSignal.h"
#include "engine/core/runtime/Context.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

namespace bb::app {

namespace {

bool DisplayAvailable() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool visible = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return visible;
}

int Screenshot(Window& window, const AppOptions& o, int64_t frame) {
    const bb::Screenshot shot = bb::Screenshot::Capture(window);
    std::string error;
    if (!shot.WritePng(o.screenshotPath, error)) {
        std::fprintf(stderr, "bigbump: %s\n", error.c_str());
        return kBadUsage;
    }
    std::printf("bigbump edit: wrote %s (%dx%d) at frame %lld\n", o.screenshotPath.c_str(), shot.width, shot.height,
                (long long)frame);
    return kOk;
}

// The edit-time steps, frame after frame, with no window (or a hidden one for a screenshot).
int EditHeadless(const AppOptions& o) {
    const bool picture = !o.screenshotPath.empty();
    Window window;
    std::unique_ptr<Renderer> renderer;
    if (picture) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowDef def;
        def.hidden = true;
        def.vsync = false;
        std::string error;
        if (!window.Open(def, error)) {
            std::fprintf(stderr, "bigbump: %s\n", error.c_str());
            return kBadUsage;
        }
        renderer = std::make_unique<Renderer>(window);
        if (!renderer->Init(error)) {
            std::fprintf(stderr, "bigbump: %s\n", error.c_str());
            return kBadUsage;
        }
        renderer->Settings().fog = false;  // an author looks across the whole level
    }
    EditSession edit(o);
    if (int code = edit.Open(); code != kOk) return code;
    const int64_t frames = std::max<int64_t>(o.frames < 0 ? 1 : o.frames, o.screenshotFrame);
    int code = kOk;
    // A script's pointer reads in the pixels of a window of the design size.
    const PixelRect view = picture ? window.Viewport() : PixelRect{0, 0, 540, 960};
    const EditEvents none;
    for (int64_t i = 1; i <= frames && !StopSignal(); ++i) {
        edit.Step(o.inputPath.empty() ? nullptr : &none, {float(view.width), float(view.height)});
        if (picture && i == o.screenshotFrame) {
            renderer->Draw();
            code = Screenshot(window, o, i);
        }
    }
    if (o.save && !edit.Save()) code = kBadContent;
    renderer.reset();
    return code;
}

int EditWindowed(const AppOptions& o) {
    Window window;
    WindowDef def;
    std::string error;
    if (!window.Open(def, error)) {
        std::fprintf(stderr, "bigbump: %s\n", error.c_str());
        return kBadUsage;
    }
    Renderer* renderer = InstallRenderer(Ctx(), window, error);
    if (!renderer) {
        std::fprintf(stderr, "bigbump: %s\n", error.c_str());
        return kBadUsage;
    }
    renderer->Settings().fog = false;  // an author looks across the whole level
    EditSession edit(o);
    if (int code = edit.Open(); code != kOk) return code;
    int64_t frame = 0;
    int code = kOk;
    for (bool open = true; open;) {
        EditEvents events;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_MOUSEWHEEL) events.wheel += float(e.wheel.y);
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_s && (e.key.keysym.mod & KMOD_CTRL))
                events.save = true;
            window.Handle(e, edit.Devices());
        }
        // A stop signal closes the editor as the window's close button would.
        open = !window.CloseRequested() && !StopSignal();
        const PixelRect view = window.Viewport();
        edit.Step(&events, {float(view.width), float(view.height)});
        SDL_SetWindowTitle(SDL_GL_GetCurrentWindow(), edit.Status().c_str());
        renderer->Draw();
        ++frame;
        if (frame == o.screenshotFrame) code = Screenshot(window, o, frame);
        window.Swap();
        if (o.frames >= 0 && frame >= std::max(o.frames, o.screenshotFrame)) break;
    }
    // With --save the window writes what it shows when it closes.
    if (o.save && !edit.Save()) code = kBadContent;
    if (edit.Unsaved())
        std::fprintf(stderr, "bigbump edit: closed with changes not saved (Ctrl+S writes %s)\n", edit.File().c_str());
    Ctx().Install(SystemSlot::Render, nullptr);
    return code;
}

}  // namespace

int RunEdit(const AppOptions& o) {
    const bool headless = o.headless || !DisplayAvailable();
    if (!o.headless && headless) std::fprintf(stderr, "bigbump: no display, editing headless instead\n");
    return headless ? EditHeadless(o) : EditWindowed(o);
}

}  // namespace bb::app
