/*
 * Reconciles the window with what the preferences store holds, size and full-screen state alike.
 * Start sets the baseline that the later comparisons rest on, so it must run before Follow and
 * Finish. Follow then runs once a frame, moving changes in either direction, and Finish saves a
 * size that had no time to settle.
 */
#include "app/WindowSettings.h"

#include "engine/render/Window.h"
#include "engine/storage/PrefsStore.h"
#include "src/shared/PlayerSettings.h"

namespace bb::app {

using game::PlayerSettings;

glm::ivec2 WindowSettings::StartSize(int storedW, int storedH, glm::ivec2 usable, glm::ivec2 frameExtra,
                                     glm::ivec2 design) {
    const glm::ivec2 fitted = Window::FitToArea(usable, frameExtra, design);
    // A missing size arrives as 0 x 0 and falls under this floor too, so a first start gets the
    // fitted size.
    if (storedW < 90 || storedH < 160) return fitted;
    // A size left on a larger display (or a bad value) would not fit this one.
    if (usable.x > 0 && usable.y > 0 && (storedW + frameExtra.x > usable.x || storedH + frameExtra.y > usable.y))
        return fitted;
    return {storedW, storedH};
}

void WindowSettings::Start(Window& window, PrefsStore& prefs) {
    PixelRect usable;
    glm::ivec2 area{0, 0};
    if (window.UsableArea(usable)) area = {usable.width, usable.height};
    const glm::ivec2 design = window.Size();
    glm::ivec2 size = design;
    if (area.x > 0)
        size = StartSize(prefs.Peek(PlayerSettings::kWindowW).value_or(0),
                         prefs.Peek(PlayerSettings::kWindowH).value_or(0), area, window.FrameExtra(), design);
    window.SetSize(size);
    // Holds the stored pair, not the size just set: if a fitted size replaced it, the two differ
    // and Follow saves the new one after a second.
    written_ = {prefs.Peek(PlayerSettings::kWindowW).value_or(0), prefs.Peek(PlayerSettings::kWindowH).value_or(0)};
    seen_ = size;
    fullScreen_ = PlayerSettings::Read(prefs).fullScreen;
    window.Show();
    if (fullScreen_) window.SetFullscreen(true);
}

void WindowSettings::Follow(Window& window, PrefsStore& prefs) {
    if (window.Fullscreen() != fullScreen_) {
        // F11, or the window manager: remember it.
        fullScreen_ = window.Fullscreen();
        prefs.SetInt(PlayerSettings::kFullScreen, fullScreen_ ? 1 : 0);
    } else if (const bool stored = prefs.Peek(PlayerSettings::kFullScreen).value_or(0) != 0; stored != fullScreen_) {
        // The settings panel changed it.
        window.SetFullscreen(stored);
        // Read back because the window may not have switched; the store then takes the real state,
        // or the next frame would try again.
        fullScreen_ = window.Fullscreen();
        if (fullScreen_ != stored) prefs.SetInt(PlayerSettings::kFullScreen, fullScreen_ ? 1 : 0);
    }
    // The size covering the screen must not replace the remembered windowed size.
    if (window.Fullscreen()) return;
    const glm::ivec2 size = window.Size();
    const auto now = Clock::now();
    // Every change restarts the one-second wait.
    if (size != seen_) {
        seen_ = size;
        seenAt_ = now;
    } else if (size != written_ && now - seenAt_ > std::chrono::seconds(1)) {
        WriteSize(window, prefs);
    }
}

void WindowSettings::Finish(Window& window, PrefsStore& prefs) {
    if (!window.Fullscreen() && window.Size() != written_) WriteSize(window, prefs);
}

void WindowSettings::WriteSize(Window& window, PrefsStore& prefs) {
    const glm::ivec2 size = window.Size();
    prefs.SetInt(PlayerSettings::kWindowW, size.x);
    prefs.SetInt(PlayerSettings::kWindowH, size.y);
    written_ = size;
}

}  // namespace bb::app
