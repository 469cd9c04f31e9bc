#include "engine/input/Input.h"

#include <string>

#include "engine/core/runtime/Clock.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Trace.h"

namespace bb {

namespace {
constexpr const char* kKeyNames[] = {"A",    "B",    "C",     "D",     "E",      "F",      "G",   "H",         "I",
                                     "J",    "K",    "L",     "M",     "N",      "O",      "P",   "Q",         "R",
                                     "S",    "T",    "U",     "V",     "W",      "X",      "Y",   "Z",         "Up",
                                     "Down", "Left", "Right", "Space", "Return", "Escape", "Tab", "Backspace", "F11"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == size_t(Key::Count));

// Stands in when no device is installed: nothing is ever held.
struct IdleInput {
    Input input;
};
}  // namespace

Key KeyFromName(std::string_view name) {
    for (size_t i = 0; i < size_t(Key::Count); ++i)
        if (name == kKeyNames[i]) return Key(i);
    return Key::Count;
}

const char* KeyName(Key key) { return key < Key::Count ? kKeyNames[size_t(key)] : "?"; }

void Input::Step(const Clock& clock) {
    prev_ = cur_;
    InputFrame next;
    Poll(clock.FrameCount(), next);
    cur_ = next;
    // Unscaled, so that a paused or slowed game still reads the hand's speed;
    // a frame of no length (the set-up frame) counts as a 60 Hz one. Both
    // sides are floats so that a fixed 1/60 s frame gives a factor of exactly
    // 1 and drags on the rounding's halves keep their values.
    const float dt = clock.UnscaledDeltaTime();
    const float toAxisFrame = dt > 0.0f ? float(kAxisFrame) / dt : 1.0f;
    axes_ = cur_.pointerDelta * toAxisFrame;
}

float Input::Axis(std::string_view name) const {
    if (name == "Mouse X") return axes_.x;
    if (name == "Mouse Y") return axes_.y;
    return 0.0f;
}

void Input::Vibrate(float seconds) {
    if (!(seconds > 0.0f)) return;
    if (platform_ != Platform::Phone) {
        if (rumbler_) rumbler_(seconds);
        return;
    }
    ++vibrations_;
    if (EngineTrace().Enabled()) EngineTrace().Write("haptic", {{"seconds", seconds}});
}

Input& EngineInput() {
    if (Input* in = Ctx().SystemAs<Input>(SystemSlot::Input)) return *in;
    return Ctx().Statics<IdleInput>().input;
}

}  // namespace bb
