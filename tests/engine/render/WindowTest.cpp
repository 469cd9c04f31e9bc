#include <SDL2/SDL.h>

#include "engine/input/WindowInput.h"
#include "tests/engine/render/RenderFixture.h"

namespace bb::test {
namespace {

TEST(Window, LetterboxKeepsTheDesignAspect) {
    const struct {
        glm::ivec2 drawable;
        PixelRect expected;
    } cases[] = {
        {{540, 960}, {0, 0, 540, 960}},       // exact fit
        {{1080, 1920}, {0, 0, 1080, 1920}},   // same aspect, larger
        {{1920, 1080}, {656, 0, 608, 1080}},  // landscape: bars left and right
        {{540, 1200}, {0, 120, 540, 960}},    // tall: bars above and below
        {{0, 960}, {0, 0, 0, 0}},             // minimised
    };
    // The scale comes from the tighter side. For 1920x1080 the height decides: 1080 * 540 / 960 =
    // 607.5, rounded to 608, and the bars are (1920 - 608) / 2 = 656 wide.
    for (const auto& c : cases) {
        const PixelRect r = Window::Letterbox(c.drawable, {540, 960});
        EXPECT_EQ(r.x, c.expected.x) << c.drawable.x << "x" << c.drawable.y;
        EXPECT_EQ(r.y, c.expected.y) << c.drawable.x << "x" << c.drawable.y;
        EXPECT_EQ(r.width, c.expected.width) << c.drawable.x << "x" << c.drawable.y;
        EXPECT_EQ(r.height, c.expected.height) << c.drawable.x << "x" << c.drawable.y;
    }
}

// A first start fills the display's usable height (less the window's frame) at 9:16.
TEST(Window, AFirstWindowFitsTheUsableAreaInPortrait) {
    const struct {
        glm::ivec2 usable, frame, expected;
    } cases[] = {
        {{1280, 800}, {0, 0}, {450, 800}},     // a virtual display, no window manager
        {{1280, 760}, {2, 30}, {411, 730}},    // a panel and a title bar take their share
        {{1920, 1040}, {0, 28}, {569, 1012}},  // full HD with a task bar
        {{600, 2400}, {0, 0}, {600, 1067}},    // a tall, narrow display: the width decides
        {{50, 50}, {0, 0}, {90, 160}},         // never smaller than a thumbnail
    };
    for (const auto& c : cases) {
        const glm::ivec2 got = Window::FitToArea(c.usable, c.frame, {540, 960});
        EXPECT_EQ(got, c.expected) << c.usable.x << "x" << c.usable.y << " got " << got.x << "x" << got.y;
    }
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST_F(RenderTest, LosingFocusPausesAndLetsGoOfEverything) {
    WindowInput input;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_D;
    window_->Handle(key, &input);
    input.Step(EngineClock());
    EXPECT_TRUE(input.KeyHeld(Key::D));

    // No key-up event is sent for D, so the release seen after the next Step can come from the
    // focus loss alone.
    window_->Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), &input);
    EXPECT_TRUE(window_->Paused());
    input.Step(EngineClock());
    EXPECT_FALSE(input.KeyHeld(Key::D));

    window_->Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), &input);
    EXPECT_FALSE(window_->Paused());
}

TEST_F(RenderTest, TouchMadeMouseEventsAreNotCountedTwice) {
    WindowInput input;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // SDL gives this id to mouse events it makes from touches.
    motion.motion.which = SDL_TOUCH_MOUSEID;
    motion.motion.xrel = 50;
    window_->Handle(motion, &input);
    input.Step(EngineClock());
    EXPECT_FLOAT_EQ(input.Axis("Mouse X"), 0.0f);
}

// A gamepad, as SDL's virtual joystick plays one: the left stick and the d-pad
// steer as the arrow keys, A is Return (the focused button), Start is Escape (pause).
TEST_F(RenderTest, AGamepadSteersPressesAndPauses) {
    // The test's hidden window never has the focus, without which SDL holds a gamepad's events back.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    WindowInput input;
    const auto settle = [&] {
        SDL_JoystickUpdate();
        window_->Pump(&input);
        input.Step(EngineClock());
    };
    settle();  // the window opens the gamepad as it is announced

    const struct {
        const char* what;
        int axis, axisValue, button;
        Key key;
    } cases[] = {
        {"stick left", SDL_CONTROLLER_AXIS_LEFTX, -30000, -1, Key::Left},
        {"stick right", SDL_CONTROLLER_AXIS_LEFTX, 30000, -1, Key::Right},
        {"d-pad left", -1, 0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
        {"d-pad right", -1, 0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
        {"d-pad down", -1, 0, SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
        {"A", -1, 0, SDL_CONTROLLER_BUTTON_A, Key::Return},
        {"Start", -1, 0, SDL_CONTROLLER_BUTTON_START, Key::Escape},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.axis >= 0)
            SDL_JoystickSetVirtualAxis(pad, c.axis, Sint16(c.axisValue));
        else
            SDL_JoystickSetVirtualButton(pad, c.button, 1);
        settle();
        EXPECT_TRUE(input.KeyHeld(c.key));
        if (c.axis >= 0)
            SDL_JoystickSetVirtualAxis(pad, c.axis, 2000);  // back inside the dead zone
        else
            SDL_JoystickSetVirtualButton(pad, c.button, 0);
        settle();
        EXPECT_FALSE(input.KeyHeld(c.key));
    }
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    settle();
}

}  // namespace
}  // namespace bb::test
