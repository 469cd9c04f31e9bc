#include "app/EditMode.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/EditPanels.h"
#include "app/EditPlay.h"
#include "app/EditSession.h"
#include "app/Session.h"
#include "app/StopSignal.h"
#include "engine/content/ContentError.h"
#include "engine/core/runtime/Context.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

namespace bb::app {

namespace {

// Starts SDL's video part just to learn which driver it picks, then shuts it down again so that
// the real window starts afresh. The offscreen and dummy drivers start without a screen, so they
// count as no display.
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

// A landscape window, with room for the panels either side of the view.
WindowDef EditWindowDef() {
    WindowDef def;
    def.title = "bigbump edit";
    if (EditPanels::Available()) def.width = 1280, def.height = 800;
    return def;
}

// The exit code of a save at the end of a headless edit: a scene changed on
// disk meanwhile keeps its change and the edits go beside it, so nothing is lost.
int SaveAtEnd(EditSession& edit) {
    switch (edit.Save()) {
        case EditSession::SaveResult::Saved:
        case EditSession::SaveResult::NothingToSave:
            return kOk;
        case EditSession::SaveResult::ChangedOnDisk:
            edit.SaveBeside();
            return kBadContent;
        case EditSession::SaveResult::Refused:
            return kBadContent;
    }
    return kBadContent;
}

// One refresh, with bad content met by a step (a template a helper makes) ending the edit as play ends.
bool StepSafely(EditSession& edit, const EditEvents* events, glm::vec2 view, int& code) {
    try {
        edit.Step(events, view);
        return true;
    } catch (const ContentError& e) {
        std::fprintf(stderr, "bigbump: %s\n", e.what());
        code = kBadContent;
        return false;
    }
}

// The edit-time steps, frame after frame, with no window (or a hidden one for a screenshot).
int EditHeadless(const AppOptions& o) {
    const bool picture = !o.screenshotPath.empty();
    Window window;
    std::unique_ptr<Renderer> renderer;
    if (picture) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowDef def = EditWindowDef();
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
    // A picture shows the panels as the window would.
    EditPanels panels;
    const bool withPanels = picture && panels.Init();
    int code = kOk;
    // A script's pointer reads in the pixels of a window of the design size.
    const PixelRect view = picture ? window.Viewport() : PixelRect{0, 0, 540, 960};
    const glm::vec2 size{float(view.width), float(view.height)};
    if (!StepSafely(edit, nullptr, size, code)) return code;
    if (!o.commandsPath.empty())
        if (code = edit.ApplyFile(o.commandsPath); code != kOk) return code;
    const int64_t frames = std::max<int64_t>(o.frames < 0 ? 1 : o.frames, o.screenshotFrame);
    const EditEvents none;
    for (int64_t i = 1; i <= frames && !StopSignal(); ++i) {
        EditEvents events;
        if (withPanels) panels.Frame(edit, events, view.width, view.height);
        if (!StepSafely(edit, o.inputPath.empty() ? nullptr : &none, size, code)) return code;
        if (withPanels && i != o.screenshotFrame) panels.Render();
        if (picture && i == o.screenshotFrame) {
            renderer->Draw();
            if (withPanels) panels.Render();
            code = Screenshot(window, o, i);
        }
    }
    if (o.save && code == kOk) code = SaveAtEnd(edit);
    renderer.reset();
    return code;
}

// Asks what to do with unsaved edits when the window closes: true to close.
bool AskBeforeClosing(EditSession& edit, SDL_Window* window) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "Save"},
        {0, 1, "Discard"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "Cancel"},
    };
    const std::string text = edit.File() + " has edits that are not saved.";
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING, window, "bigbump edit", text.c_str(), 3, buttons, nullptr};
    int pressed = 2;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        // No way to ask: keep the edits beside the file rather than lose them.
        std::fprintf(stderr, "bigbump edit: cannot ask about the unsaved edits (%s)\n", SDL_GetError());
        return edit.SaveBeside();
    }
    if (pressed == 1) return true;
    if (pressed == 0) {
        const auto r = edit.Save();
        if (r == EditSession::SaveResult::Saved || r == EditSession::SaveResult::NothingToSave) return true;
        // Not written over: offered beside the file instead.
        return r == EditSession::SaveResult::ChangedOnDisk || r == EditSession::SaveResult::Refused ? edit.SaveBeside()
                                                                                                    : false;
    }
    return false;
}

int EditWindowed(const AppOptions& o) {
    Window window;
    WindowDef def = EditWindowDef();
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
    int code = kOk;
    if (!o.commandsPath.empty())
        if (code = edit.ApplyFile(o.commandsPath); code != kOk) return code;
    EditPanels panels;
    const bool withPanels = panels.Init();
    int64_t frame = 0;
    for (;;) {
        EditEvents events;
        SDL_Event e;
        bool closing = false;
        while (SDL_PollEvent(&e)) {
            const bool taken = withPanels && panels.Handle(e);
            if (e.type == SDL_MOUSEWHEEL && !taken) events.wheel += float(e.wheel.y);
            if (e.type == SDL_KEYDOWN && (e.key.keysym.mod & KMOD_CTRL) && !taken) {
                const auto key = e.key.keysym.sym;
                if (key == SDLK_s) events.save = true;
                if (key == SDLK_z && !(e.key.keysym.mod & KMOD_SHIFT)) events.undo = true;
                if (key == SDLK_y || (key == SDLK_z && (e.key.keysym.mod & KMOD_SHIFT))) events.redo = true;
            }
            if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
                closing = true;
            else
                window.Handle(e, edit.Devices());
        }
        // A stop signal closes the editor as the window's close button would.
        if (closing || StopSignal()) {
            if (StopSignal() || !edit.Unsaved() || AskBeforeClosing(edit, SDL_GL_GetCurrentWindow())) break;
        }
        const PixelRect view = window.Viewport();
        if (withPanels) panels.Frame(edit, events, view.width, view.height);
        if (!StepSafely(edit, &events, {float(view.width), float(view.height)}, code)) break;
        SDL_SetWindowTitle(SDL_GL_GetCurrentWindow(), ("bigbump edit: " + edit.Status()).c_str());
        renderer->Draw();
        if (withPanels) panels.Render();
        if (withPanels && (panels.PlayAsked() || edit.PlayAsked())) {
            const bool bot = panels.PlayAsked() == 2 || edit.PlayAsked() == 2;
            // The level as it stands plays in this window; the editor comes back as it was.
            const nlohmann::ordered_json doc = edit.Current();
            Ctx().Install(SystemSlot::Render, nullptr);
            std::string playError;
            const bool played = PlayFromEditor(o, window, panels, doc, bot, frame, playError);
            renderer = InstallRenderer(Ctx(), window, playError);
            if (!renderer) {
                std::fprintf(stderr, "bigbump: %s\n", playError.c_str());
                return kBadUsage;
            }
            renderer->Settings().fog = false;
            if (int back = edit.Reopen(doc); back != kOk) return back;
            edit.Note(played ? "back from playing" : "could not play: " + playError);
            if (o.frames >= 0 && frame >= std::max(o.frames, o.screenshotFrame)) break;
            continue;
        }
        ++frame;
        if (frame == o.screenshotFrame) code = Screenshot(window, o, frame);
        window.Swap();
        if (o.frames >= 0 && frame >= std::max(o.frames, o.screenshotFrame)) break;
    }
    // With --save the window writes what it shows when it closes.
    if (o.save && code == kOk) code = SaveAtEnd(edit);
    if (StopSignal() && edit.Unsaved()) edit.SaveBeside();
    Ctx().Install(SystemSlot::Render, nullptr);
    return code;
}

}  // namespace

int RunEdit(const AppOptions& o) {
    // The display is probed only when headless was not asked for, so the message below marks a
    // fallback.
    const bool headless = o.headless || !DisplayAvailable();
    if (!o.headless && headless) std::fprintf(stderr, "bigbump: no display, editing headless instead\n");
    return headless ? EditHeadless(o) : EditWindowed(o);
}

}  // namespace bb::app
