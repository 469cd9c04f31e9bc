#pragma once
#include <chrono>

#include <glm/vec2.hpp>

namespace bb {
class PrefsStore;
class Window;
}  // namespace bb

namespace bb::app {

// The window's remembered size and full-screen state. At the first start the
// window takes the largest portrait 9:16 size that fits the display's usable
// area; afterwards the size the player left it at (within the display). Full
// screen follows the stored setting both ways: F11 writes it, and a change
// the settings panel writes is applied to the window.
class WindowSettings {
public:
    // Sizes the window (still hidden), puts it in full screen when stored, and shows it.
    void Start(Window& window, PrefsStore& prefs);
    // Once a frame: follows full-screen changes, and writes a new window size
    // once it has stood for a second (a drag of the border writes once).
    void Follow(Window& window, PrefsStore& prefs);
    // Writes a size not yet written (the window is closing).
    void Finish(Window& window, PrefsStore& prefs);

    // The size to open at: the stored one when it fits the usable area, else the fitted one.
    static glm::ivec2 StartSize(int storedW, int storedH, glm::ivec2 usable, glm::ivec2 frameExtra, glm::ivec2 design);

private:
    void WriteSize(Window& window, PrefsStore& prefs);
    using Clock = std::chrono::steady_clock;
    bool fullScreen_ = false;
    glm::ivec2 written_{0, 0};
    glm::ivec2 seen_{0, 0};
    Clock::time_point seenAt_ = Clock::now();
};

}  // namespace bb::app
