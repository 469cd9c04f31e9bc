#pragma once
#include <array>
#include <bitset>
#include <functional>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/runtime/Systems.h"

namespace bb {

// Keys the game can ask about.
enum class Key {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Up,
    Down,
    Left,
    Right,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    F11,
    Count
};

// The platform the game runs as. Desktop covers every desktop operating system.
enum class Platform { Desktop, Phone };

// Parses "A".."Z", "Up", "Down", "Left", "Right", "Space", "Return", "Escape",
// "Tab", "Backspace", "F11" (as written in input scripts); Count when unknown.
Key KeyFromName(std::string_view name);
const char* KeyName(Key key);

// What the devices report for one frame.
struct InputFrame {
    std::bitset<size_t(Key::Count)> keys;  // held
    std::array<bool, 3> buttons{};         // mouse buttons held: 0 primary, 1 secondary, 2 middle
    glm::vec2 pointer{0.0f};               // pointer position in window pixels, origin top-left
    // Pointer (or moving finger) travel during the frame, +x right and +y up,
    // in units of ten points (a point is a DPI-independent pixel). The axes
    // "Mouse X"/"Mouse Y" report it normalised to a 60 Hz frame.
    glm::vec2 pointerDelta{0.0f};
    bool touching = false;  // a finger is on the screen
};

// The input of the running game: keys, mouse buttons, the per-frame pointer
// axes "Mouse X" and "Mouse Y", the platform and the screen size. Devices
// (the window, a script) feed it through SetFrame once per frame; it is
// installed into the Input slot of the frame loop.
class Input : public FrameSystem {
public:
    // Polls the device for the frame that begins; the base keeps the last frame.
    void Step(const Clock& clock) override;

    bool KeyHeld(Key key) const { return cur_.keys.test(size_t(key)); }
    // Held now and not in the frame before.
    bool KeyPressed(Key key) const { return cur_.keys.test(size_t(key)) && !prev_.keys.test(size_t(key)); }
    bool MouseButtonHeld(int button) const { return button >= 0 && button < 3 && cur_.buttons[size_t(button)]; }
    bool MouseButtonPressed(int button) const { return MouseButtonHeld(button) && !prev_.buttons[size_t(button)]; }
    bool MouseButtonReleased(int button) const {
        return button >= 0 && button < 3 && !cur_.buttons[size_t(button)] && prev_.buttons[size_t(button)];
    }
    // The per-frame value of a named axis: "Mouse X" or "Mouse Y" (0 for any
    // other name). It is the frame's pointer travel in units of ten points,
    // normalised to a 60 Hz frame (travel x (1/60 s) / frame time), so that
    // one hand movement reads the same at any frame rate and a steering speed
    // times the axis times the frame time gives the same sideways travel.
    float Axis(std::string_view name) const;
    // The frame the axes are normalised to.
    static constexpr double kAxisFrame = 1.0 / 60.0;
    glm::vec2 PointerPosition() const { return cur_.pointer; }
    bool Touching() const { return cur_.touching; }
    // A finger came down on the screen this frame.
    bool TouchBegan() const { return cur_.touching && !prev_.touching; }
    const InputFrame& Frame() const { return cur_; }

    Platform GetPlatform() const { return platform_; }
    void SetPlatform(Platform p) { platform_ = p; }
    int ScreenWidth() const { return screen_.x; }
    int ScreenHeight() const { return screen_.y; }
    void SetScreenSize(int width, int height) { screen_ = {width, height}; }

    // Vibrates the device for `seconds` where the platform can (phones: the
    // pulse is written to the trace as a "haptic" line, for the OS to play;
    // on desktop a connected gamepad rumbles, through the rumbler the window
    // gives, and nothing happens without one). Non-positive lengths do nothing anywhere.
    void Vibrate(float seconds);
    // What plays a pulse on desktop (set by the window); null: none.
    void SetRumbler(std::function<void(float seconds)> rumbler) { rumbler_ = std::move(rumbler); }
    // Pulses played since the input was made.
    int Vibrations() const { return vibrations_; }

protected:
    // Fills the frame that begins; the default reports nothing held.
    virtual void Poll(uint64_t frame, InputFrame& out) {
        (void)frame;
        (void)out;
    }

private:
    InputFrame cur_, prev_;
    glm::vec2 axes_{0.0f};  // cur_.pointerDelta normalised to a 60 Hz frame
    Platform platform_ = Platform::Desktop;
    glm::ivec2 screen_{540, 960};
    int vibrations_ = 0;
    std::function<void(float)> rumbler_;
};

// The input installed in the current context (an idle one when none is).
Input& EngineInput();

}  // namespace bb
