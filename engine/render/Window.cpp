/*
 * Owns the SDL window and its GL context and carries SDL events to the game's input. Open creates
 * both; Pump then drains the event queue, and Handle sorts each event into keys, pointer, fingers,
 * gamepad or window state. Pointer positions pass through ToViewport, which uses the same
 * letterboxed rectangle as Viewport, so input and drawing agree on where the picture lies. Until a
 * window exists, the size queries fall back to the design size.
 */
#include "engine/render/Window.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <SDL2/SDL.h>

#include "engine/input/WindowInput.h"

namespace bb {

namespace {

// Letters are mapped by their offset from A, which relies on Key holding A to Z in one unbroken
// row, as SDL's scancodes do. Scancodes name places on the keyboard, not the letters a layout
// prints there. Key::Count marks a key without a mapping, and Handle drops it.
Key KeyFromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return Key(int(Key::A) + (sc - SDL_SCANCODE_A));
    switch (sc) {
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_F11:
            return Key::F11;
        default:
            return Key::Count;
    }
}

// SDL numbers the middle button 2 and the right one 3, so the order has to be changed here; other
// buttons give -1.
int ButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// The context's version, major * 10 + minor, and the least the renderer needs. A browser that
// made a context at all made a WebGL 2 one (OpenGL ES 3.0 was asked for).
int GlVersion() {
#if BB_PLATFORM_BROWSER
    return 30;
#else
    return epoxy_gl_version();
#endif
}
constexpr int kGlNeeded = kBrowser ? 30 : 33;

}  // namespace

// Goes from the inside out: pads close before their subsystem stops, and the context goes before
// the window it was made for. This also frees a window that a late failure in Open left behind.
Window::~Window() {
    for (void* pad : gamepads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    if (!gamepads_.empty() || window_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool Window::Open(const WindowDef& def, std::string& error) {
    // The video system is started once, here, and the driver it chose is the one the window gets.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // These two drivers accept a window but show nothing, so a game that must be seen stops here
    // with a hint instead of running unseen.
    if (def.needsDisplay && (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        error = std::string("no display: the video driver is '") + (driver ? driver : "none") +
                "', which shows no window (set DISPLAY or WAYLAND_DISPLAY, or play with --headless)";
        // The destructor stops the video system only when there is a window, so a failure before
        // that has to stop it here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // OpenGL 3.3 core; in a browser OpenGL ES 3.0, which is WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    // The GL attributes have to be set before the window is created, because SDL chooses the
    // window's pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kBrowser ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        kBrowser ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed, the drawable may have more pixels than the window has points, which
    // is why Size and DrawableSize are separate queries.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (def.hidden) flags |= SDL_WINDOW_HIDDEN;
    // Stays fixed when the window is resized, and gives the aspect that Viewport keeps. At least 1
    // each way, since Letterbox finds no picture for a design of 0.
    design_ = {std::max(1, def.width), std::max(1, def.height)};
    window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, design_.x, design_.y,
                               flags);
    if (!window_) {
        error = std::string("cannot open the window (video driver '") + (driver ? driver : "none") +
                "'): " + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    // From here on a failure returns with window_ still set and leaves the cleanup to the
    // destructor.
    if (!context_) {
        error = std::string(kBrowser ? "cannot make a WebGL 2 context" : "cannot make an OpenGL 3.3 core context") +
                " (video driver '" + (driver ? driver : "none") + "'): " + SDL_GetError();
        return false;
    }
    // Major and minor are compared as one number: version 3.1 gives 31, which is below 33 and is
    // refused on the desktop.
    if (GlVersion() < kGlNeeded) {
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        error = "the OpenGL context is version " + std::to_string(GlVersion() / 10) + "." +
                std::to_string(GlVersion() % 10) + " (" + (renderer ? renderer : "unknown renderer") +
                "); the game needs 3.3";
        return false;
    }
    // A driver may accept the interval and still not use it, so vsync counts as on only when SDL
    // also reads back 1.
    vsync_ = def.vsync && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
    // Gamepads are optional: without the subsystem the game plays on with keys, mouse and touch.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // The test for vsync above stops before touching the interval when vsync is not wanted, so it
    // is turned off explicitly here; a context may start with it on.
    if (!def.vsync) SDL_GL_SetSwapInterval(0);
    return true;
}

bool Window::Pump(WindowInput* input) {
    // Goes first so that the input knows the current viewport size before events reach it. The
    // input may be null; window events are handled all the same.
    UpdateInputGeometry(input);
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, input);
    return !closeRequested_;
}

void Window::Handle(const SDL_Event& e, WindowInput* input) {
    switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                focused_ = false;
                // Keys let go while another window has the focus send no event here, so without
                // this they would stay held.
                if (input) input->ReleaseAll();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                focused_ = true;
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                // Hidden: a browser tab that is not shown.
                minimized_ = true;
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                       e.window.event == SDL_WINDOWEVENT_SHOWN) {
                minimized_ = false;
            }
            // Resizing arrives as a window event too, so the geometry is refreshed after each of
            // them.
            UpdateInputGeometry(input);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key key = KeyFromScancode(e.key.keysym.scancode);
            // Holding F11 down sends repeats; skipping them makes one press toggle once.
            if (key == Key::F11 && e.type == SDL_KEYDOWN && !e.key.repeat) ToggleFullscreen();
            if (input && key != Key::Count) input->KeyEvent(key, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added pad, which is a device index; the removal event below carries an
            // instance id instead, so pads are matched there through their joystick.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) gamepads_.push_back(pad);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = gamepads_.begin(); it != gamepads_.end(); ++it) {
                auto* pad = static_cast<SDL_GameController*>(*it);
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == e.cdevice.which) {
                    SDL_GameControllerClose(pad);
                    gamepads_.erase(it);
                    // An unplugged pad sends no more motion, so centring the stick lets go of an
                    // arrow key it was holding. The loop must then end, because erasing has
                    // invalidated its iterator.
                    GamepadStick(0, input);
                    break;
                }
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            GamepadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, input);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) GamepadStick(e.caxis.value, input);
            break;
        case SDL_TEXTINPUT:
            if (onText) onText(e.text.text);
            break;
        // A touch makes a synthetic mouse event too; the finger events
        // already carry it, so the copies (SDL_TOUCH_MOUSEID) are dropped.
        case SDL_MOUSEMOTION:
            // The motion is a step, not a place, so the viewport's offset has to cancel out. With
            // scale 2 and an offset of 100, a step of 5 becomes (10 - 100) - (0 - 100) = 10.
            if (input && e.motion.which != SDL_TOUCH_MOUSEID)
                input->MouseMoved(ToViewport({float(e.motion.x), float(e.motion.y)}),
                                  ToViewport({float(e.motion.xrel), float(e.motion.yrel)}) - ToViewport({0, 0}));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (input && e.button.which != SDL_TOUCH_MOUSEID)
                input->ButtonEvent(ButtonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                                   ToViewport({float(e.button.x), float(e.button.y)}));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!input || !window_) break;
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            // SDL gives finger positions as fractions of the window: 0.5 in a window 800 wide
            // becomes 400, which ToViewport can convert like a mouse position.
            const glm::vec2 size{float(w), float(h)};
            const glm::vec2 at = ToViewport(glm::vec2(e.tfinger.x, e.tfinger.y) * size);
            const glm::vec2 moved = ToViewport(glm::vec2(e.tfinger.dx, e.tfinger.dy) * size) - ToViewport({0, 0});
            const int64_t finger = int64_t(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                input->FingerDown(finger, at);
            else if (e.type == SDL_FINGERUP)
                input->FingerUp(finger, at);
            else
                input->FingerMoved(finger, at, moved);
            break;
        }
        default:
            break;
    }
}

// Plays pad buttons as keyboard keys, so the input sees a single kind of event. A button outside
// the list returns before anything is sent.
void Window::GamepadButton(uint8_t button, bool down, WindowInput* input) {
    if (!input) return;
    Key key = Key::Count;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            key = Key::Left;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            key = Key::Right;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            key = Key::Up;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            key = Key::Down;
            break;
        case SDL_CONTROLLER_BUTTON_A:
            key = Key::Return;
            break;
        case SDL_CONTROLLER_BUTTON_START:
            key = Key::Escape;
            break;
        default:
            return;
    }
    input->KeyEvent(key, down);
}

void Window::GamepadStick(int value, WindowInput* input) {
    // Past about a third of its travel the stick holds an arrow key; back inside it lets go.
    constexpr int kDeadZone = 11000;
    // A value of -20000 gives -1 and 5000 gives 0; exactly 11000 still counts as centred.
    const int side = value < -kDeadZone ? -1 : value > kDeadZone ? 1 : 0;
    // Motion events come far more often than the side changes, and only a change goes further.
    // Without an input the stored side stays as it was, so it keeps matching the key last sent.
    if (side == stick_ || !input) {
        stick_ = input ? side : stick_;
        return;
    }
    // A quick flick can go from left to right without a reading in the centre, so the old key is
    // released before the new one is pressed; the stick never holds both.
    if (stick_ != 0) input->KeyEvent(stick_ < 0 ? Key::Left : Key::Right, false);
    if (side != 0) input->KeyEvent(side < 0 ? Key::Left : Key::Right, true);
    stick_ = side;
}

void Window::ToggleFullscreen() { SetFullscreen(!fullscreen_); }

void Window::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    // The flag follows only a switch that SDL reports as done, so a refused one can be tried
    // again. The desktop kind of fullscreen keeps the display's current resolution.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

glm::ivec2 Window::Size() const {
    int w = design_.x, h = design_.y;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void Window::SetSize(glm::ivec2 size) {
    if (!window_) return;
    SDL_SetWindowSize(window_, std::max(1, size.x), std::max(1, size.y));
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

bool Window::UsableArea(PixelRect& area) const {
    SDL_Rect r{};
    // SDL answers with a negative index on failure, which becomes display 0, as it does without a
    // window.
    const int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) return false;
    area = {r.x, r.y, r.w, r.h};
    return true;
}

// Adds up what the system's frame takes on both sides: borders of 8 left, right and below with a
// title bar of 30 give {16, 38}. A failed query counts as no frame.
glm::ivec2 Window::FrameExtra() const {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (window_ && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0)
        return {left + right, top + bottom};
    return {0, 0};
}

void Window::Show() {
    if (window_) SDL_ShowWindow(window_);
}

std::string Window::Driver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string out = driver ? driver : "none";
    // glGetString needs a context, so until there is one the driver's name stands alone.
    if (context_)
        if (const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
            out += std::string(", ") + renderer;
    return out;
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
    // A result of 0 means unknown, both for a failed query here and in SDL's own answer, so
    // callers must not divide by it unchecked.
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

// Finds the largest size of the design's aspect that fits once the frame is taken off. A usable
// area of 1920 by 1040, a frame of 16 by 40 and a design of 900 by 1600 leave room for 1904 by
// 1000 and give 563 by 1000. The minimums of 90 and 160 win even over the room there is.
glm::ivec2 Window::FitToArea(glm::ivec2 usable, glm::ivec2 extra, glm::ivec2 design) {
    const glm::ivec2 room{std::max(1, usable.x - extra.x), std::max(1, usable.y - extra.y)};
    const PixelRect fit = Letterbox(room, design);
    return {std::max(90, fit.width), std::max(160, fit.height)};
}

glm::ivec2 Window::DrawableSize() const {
    int w = design_.x, h = design_.y;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

// Measured in drawable pixels rather than window points, since that is the unit GL viewports and
// pixel reads use.
PixelRect Window::Viewport() const { return Letterbox(DrawableSize(), design_); }

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

// Centres the largest rectangle of the design's aspect in the drawable, leaving bars at the sides
// or above and below. A drawable of 1000 by 1000 with a design of 900 by 1600 is too wide, so the
// height stays 1000, the width becomes 563 and x is 218. The products are 64-bit so that large
// sizes cannot overflow. A side of zero or less returns the rectangle as constructed.
PixelRect Window::Letterbox(glm::ivec2 drawable, glm::ivec2 design) {
    PixelRect r;
    if (drawable.x <= 0 || drawable.y <= 0 || design.x <= 0 || design.y <= 0) return r;
    // Compare aspects in integers so that an exact fit never loses a pixel to rounding.
    if (int64_t(drawable.x) * design.y > int64_t(drawable.y) * design.x) {
        r.height = drawable.y;
        r.width = int(std::lround(double(drawable.y) * design.x / design.y));
    } else {
        r.width = drawable.x;
        r.height = int(std::lround(double(drawable.x) * design.y / design.x));
    }
    r.x = (drawable.x - r.width) / 2;
    r.y = (drawable.y - r.height) / 2;
    return r;
}

void Window::UpdateInputGeometry(WindowInput* input) const {
    if (!input || !window_) return;
    const PixelRect vp = Viewport();
    input->SetScreenSize(vp.width, vp.height);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const glm::ivec2 drawable = DrawableSize();
    // A drawable 1600 wide in a window 800 wide gives 2; a window without width counts as 1.
    float pixelsPerPoint = w > 0 ? float(drawable.x) / float(w) : 1.0f;
    // Window coordinates are points on some systems and pixels on others; the
    // display's density tells the two apart where it is known.
    float ddpi = 0, hdpi = 0, vdpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // The density is applied only while the ratio is below 1.5, so that scaling already present in
    // the drawable is not counted twice: ratio 1 at 192 dpi becomes 2. Readings of 96 and below or
    // of 400 and above change nothing.
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) == 0 && hdpi > 96.0f && hdpi < 400.0f &&
        pixelsPerPoint < 1.5f)
        pixelsPerPoint *= hdpi / 96.0f;
    input->SetPixelsPerPoint(pixelsPerPoint);
}

// Scales window coordinates to drawable pixels and then measures from the picture's top-left
// corner: with scale 2 and a left bar of 100 pixels, window x 80 becomes 60. Nothing is clamped,
// so a point on the left bar comes out negative and one on the right bar beyond the picture's
// width.
glm::vec2 Window::ToViewport(glm::vec2 windowPoint) const {
    if (!window_) return windowPoint;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const glm::ivec2 drawable = DrawableSize();
    const glm::vec2 scale(w > 0 ? float(drawable.x) / float(w) : 1.0f, h > 0 ? float(drawable.y) / float(h) : 1.0f);
    const PixelRect vp = Viewport();
    return windowPoint * scale - glm::vec2(float(vp.x), float(vp.y));
}

}  // namespace bb
