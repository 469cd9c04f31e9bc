/*
 * Checks how keys and pointer drags become a steering value per axis. Make installs a scripted
 * device for the wanted platform, then adds an InputManager that reads the fixture's settings.
 * After SetActive, Frame delivers the scripted events and DragAxis gives the result. Cases that
 * loop reset the context first, so that a device or manager from the previous case cannot affect
 * the next.
 */
#include <gtest/gtest.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/input/ScriptedInput.h"
#include "src/gameplay/player/InputManager.h"
#include "src/shared/GameSettings.h"

namespace bb::game {
namespace {

using Axis = InputManager::Axis;
using Ev = ScriptedInput::Event;

// Ties go to the even tenth: 0.25 gives 0.2 but 0.75 gives 0.8. The float 0.35f lies slightly
// below 0.35, so it is no tie and goes down to 0.3; multiplying by ten in float precision first
// would turn it into one.
TEST(Normalize01, RoundsToOneDecimalWithHalvesToEven) {
    const struct {
        float in, out;
    } cases[] = {
        {0.25f, 0.2f},   {0.75f, 0.8f}, {1.26f, 1.3f},   {0.04f, 0.0f},
        {-0.25f, -0.2f}, {0.35f, 0.3f}, {-3.05f, -3.0f}, {12.0f, 12.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(InputManager::Normalize01(c.in), c.out) << c.in;
}

// An input manager on a scripted device, with the scheme and platform of each case.
class Steering : public ::testing::Test {
protected:
    InputManager& Make(InputType type, Platform platform, std::vector<Ev> events) {
        // The device is configured before it is handed over, since Install takes ownership and
        // leaves this pointer empty.
        auto input = std::make_unique<ScriptedInput>(std::move(events));
        input->SetPlatform(platform);
        Ctx().Install(SystemSlot::Input, std::move(input));
        settings.inputType = type;
        InputManager& m = Ctx().world.CreateObject("input").AddComponent<InputManager>();
        m.UseSettings(&settings);
        return m;
    }
    // The helpers stamp their events with frame 1, so one call of Frame is needed before an axis
    // can show them.
    static Ev KeyDown(Key k) {
        Ev e;
        e.frame = 1;
        e.type = Ev::Type::Key;
        e.key = k;
        e.down = true;
        return e;
    }
    static Ev Drag(float dx, float dy) {
        Ev e;
        e.frame = 1;
        e.type = Ev::Type::Drag;
        e.value = {dx, dy};
        return e;
    }
    static Ev Button0() {
        Ev e;
        e.frame = 1;
        e.type = Ev::Type::Button;
        e.button = 0;
        e.down = true;
        return e;
    }
    void Frame() { RunFrame(Ctx(), 1.0 / 60.0); }
    GameSettings settings;
};

// Opposite keys do not cancel out. D wins over A, Right over Left and W over S, whatever the order
// in the list: Left before Right still gives 1.
TEST_F(Steering, KeysInTheirTestingOrder) {
    const struct {
        std::vector<Key> held;
        float h, v;
    } cases[] = {
        {{Key::D, Key::A}, 1, 0},   {{Key::Left, Key::Right}, 1, 0},
        {{Key::Left}, -1, 0},       {{}, 0, 0},
        {{Key::W, Key::S}, 0, 1},   {{Key::Down}, 0, -1},
        {{Key::A, Key::Up}, -1, 1},
    };
    for (const auto& c : cases) {
        ResetContext();
        std::vector<Ev> events;
        for (Key k : c.held) events.push_back(KeyDown(k));
        InputManager& m = Make(InputType::KEYBOARD, Platform::Desktop, events);
        m.SetActive(true);
        Frame();
        EXPECT_EQ(m.DragAxis(Axis::Horizontal), c.h);
        EXPECT_EQ(m.DragAxis(Axis::Vertical), c.v);
    }
}

TEST_F(Steering, DragNeedsTheButtonOnDesktopButNotOnPhones) {
    const struct {
        Platform platform;
        bool button;
        float expected;
    } cases[] = {
        {Platform::Desktop, false, 0.0f},
        {Platform::Desktop, true, 1.2f},
        {Platform::Phone, false, 1.2f},
    };
    // The drag of (1.25, -0.75) is rounded to tenths with ties to even, which gives the 1.2 and
    // -0.8 expected below.
    for (const auto& c : cases) {
        ResetContext();
        std::vector<Ev> events{Drag(1.25f, -0.75f)};
        if (c.button) events.push_back(Button0());
        InputManager& m = Make(InputType::SCREENDRAG, c.platform, events);
        m.SetActive(true);
        Frame();
        EXPECT_FLOAT_EQ(m.DragAxis(Axis::Horizontal), c.expected);
        EXPECT_FLOAT_EQ(m.DragAxis(Axis::Vertical), c.expected == 0 ? 0.0f : -0.8f);
        Frame();  // the finger stopped moving
        // A drag counts for its own frame. On the desktop the button is still down here, as no
        // release was scripted, yet the axis is back at 0.
        EXPECT_EQ(m.DragAxis(Axis::Horizontal), 0.0f);
    }
}

TEST_F(Steering, DragOrKeysTakesAMovingDragFirstAndTheKeysOtherwise) {
    // The expected value tells which source won: 1.2 can come only from the drag, while keys give
    // exactly 1 or -1.
    const struct {
        Platform platform;
        bool button, drag;
        std::vector<Key> held;
        float expected;
    } cases[] = {
        {Platform::Desktop, true, true, {Key::A}, 1.2f},       // dragging right while A is held
        {Platform::Desktop, true, false, {Key::A}, -1.0f},     // button held, pointer still: the keys
        {Platform::Desktop, false, true, {Key::Right}, 1.0f},  // a move without the button is no drag
        {Platform::Desktop, false, false, {}, 0.0f},          {Platform::Phone, false, true, {}, 1.2f},
    };
    for (const auto& c : cases) {
        ResetContext();
        std::vector<Ev> events;
        if (c.drag) events.push_back(Drag(1.25f, 0));
        if (c.button) events.push_back(Button0());
        for (Key k : c.held) events.push_back(KeyDown(k));
        InputManager& m = Make(InputType::DRAG_OR_KEYS, c.platform, events);
        m.SetActive(true);
        Frame();
        EXPECT_FLOAT_EQ(m.DragAxis(Axis::Horizontal), c.expected) << int(c.platform) << c.button << c.drag;
    }
}

TEST_F(Steering, OffReadsZeroWhateverIsPressedAndStartsOff) {
    InputManager& m = Make(InputType::KEYBOARD, Platform::Desktop, {KeyDown(Key::D)});
    Frame();
    EXPECT_FALSE(m.active());
    EXPECT_EQ(m.DragAxis(Axis::Horizontal), 0.0f);
    m.SetActive(true);
    // No frame runs after SetActive, so the key held since frame 1 must show up at once.
    EXPECT_EQ(m.DragAxis(Axis::Horizontal), 1.0f);
    // A value outside the enumeration reads 0 even while the input is on and a key is held.
    EXPECT_EQ(m.DragAxis(Axis(5)), 0.0f);
}

}  // namespace
}  // namespace bb::game
