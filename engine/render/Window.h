#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

struct SDL_Window;
union SDL_Event;

namespace bb {

class WindowInput;

// How to open the window. The design size fixes the aspect that the game's
// picture keeps; a window of any other shape shows it letterboxed.
struct WindowDef {
    std::string title = "bigbump";
    int width = 540;  // portrait 9:16
    int height = 960;
    bool resizable = true;
    bool hidden = false;  // for benchmarks and tests
    bool vsync = true;
    // A window someone is to see: a video driver that shows nothing (SDL's
    // offscreen or dummy driver, taken when no display answers) is an error.
    bool needsDisplay = false;
};

// An area of the drawable in pixels, origin top-left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The SDL window with its OpenGL 3.3 core context. It pumps the window's
// events into a WindowInput, keeps the game's picture letterboxed at the
// design aspect, toggles full screen on F11 and tracks focus: a window that
// lost focus is paused and its run loop stops advancing frames.
class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Opens the window and makes its GL context current; false with a message in error.
    bool Open(const WindowDef& def, std::string& error);
    bool IsOpen() const { return window_ != nullptr; }

    // Handles every pending event, feeding input when given. Returns false once
    // the user asked to close the window.
    bool Pump(WindowInput* input);
    // Handles one event (Pump calls this; tests may too).
    void Handle(const SDL_Event& event, WindowInput* input);

    // Paused while the window is unfocused or minimised.
    bool Paused() const { return !focused_ || minimized_; }
    bool CloseRequested() const { return closeRequested_; }
    void ToggleFullscreen();
    // Receives the text typed on the keyboard (UTF-8), for input fields.
    std::function<void(std::string_view)> onText;
    bool Fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    // The window's size in points, and setting it (a full-screen window keeps
    // the size it will go back to).
    glm::ivec2 Size() const;
    void SetSize(glm::ivec2 size);
    // The usable area of the window's display (without panels and docks), in
    // points; false when the driver cannot tell.
    bool UsableArea(PixelRect& area) const;
    // The room the window manager's frame takes round the window, in points.
    glm::ivec2 FrameExtra() const;
    void Show();
    // The video driver and the GL renderer the window got ("x11", "llvmpipe (LLVM 15.0.7, 256 bits)").
    std::string Driver() const;
    // Whether the swap waits for the display (a swap interval of 1 was granted).
    bool Vsync() const { return vsync_; }
    // The display's refresh rate in Hz, 0 when unknown.
    int RefreshRate() const;

    // The drawable's size in pixels.
    glm::ivec2 DrawableSize() const;
    // The part of the drawable that shows the game: the largest rectangle of
    // the design aspect, centred.
    PixelRect Viewport() const;
    void Swap();

    // The largest rectangle of design's aspect that fits drawable, centred.
    static PixelRect Letterbox(glm::ivec2 drawable, glm::ivec2 design);
    // The window size for a first start: the largest of the design's aspect
    // whose window, with its frame (extra), fits the usable area; at least 90x160.
    static glm::ivec2 FitToArea(glm::ivec2 usable, glm::ivec2 extra, glm::ivec2 design);

private:
    void UpdateInputGeometry(WindowInput* input) const;
    glm::vec2 ToViewport(glm::vec2 windowPoint) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    glm::ivec2 design_{540, 960};
    bool focused_ = true;
    bool minimized_ = false;
    bool fullscreen_ = false;
    bool closeRequested_ = false;
    bool vsync_ = false;
    // Gamepads (SDL's game controller API): the left stick and the d-pad steer
    // as the arrow keys do, d-pad up and down move the buttons' focus, A is
    // Return (presses the focused button), Start is Escape (pause).
    void GamepadButton(uint8_t button, bool down, WindowInput* input);
    void GamepadStick(int value, WindowInput* input);
    std::vector<void*> gamepads_;
    int stick_ = 0;  // -1 left, 0 centred, 1 right: the key the stick holds
};

}  // namespace bb
