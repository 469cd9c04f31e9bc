/*
 * Checks that a JSON script sets key, button and mouse state on exact frames, and that a malformed
 * one is refused with a message that says where the trouble lies. The first test installs the
 * parsed input in the context's input slot, runs seven frames, samples the state after each and
 * compares the samples with tables. The second test only parses, and matches the start of the
 * message of each InputScriptError.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/input/ScriptedInput.h"

namespace bb {
namespace {

TEST(ScriptedInputTimeline, DrivesKeysButtonsClicksAndDragsByFrame) {
    // Events need not be sorted: the key release on frame 4 stands before the click on frame 3.
    // The drag gives its movement on each of its 2 frames, 5 and 6.
    auto owned = std::make_unique<ScriptedInput>(ScriptedInput::FromText(R"({"events": [
        {"frame": 2, "key": "D", "down": true},
        {"frame": 4, "key": "D", "down": false},
        {"frame": 3, "click": [100, 200]},
        {"frame": 5, "drag": [2.5, -1], "frames": 2}
    ]})",
                                                                         "t.json"));
    // Taken before the move below, which leaves owned empty. The object itself stays where it is,
    // now held by the context, so the reference remains good.
    Input& in = *owned;
    Ctx().Install(SystemSlot::Input, std::move(owned));
    struct Seen {
        bool d, dPressed, button, pressed;
        float mx, my;
    };
    std::vector<Seen> seen;
    for (int i = 0; i < 7; ++i) {
        RunFrame(Ctx(), 1.0 / 60.0);
        // Sampled after the frame has run, so seen[0] holds frame 1 and seen[4] holds frame 5.
        seen.push_back({in.KeyHeld(Key::D), in.KeyPressed(Key::D), in.MouseButtonHeld(0), in.MouseButtonPressed(0),
                        in.Axis("Mouse X"), in.Axis("Mouse Y")});
    }
    // frame:           1      2      3      4      5      6      7
    const bool d[] = {false, true, true, false, false, false, false};
    // Pressed is true only on frame 2, where the key goes down, while held lasts through frame 3
    // and ends with the release on 4.
    const bool dp[] = {false, true, false, false, false, false, false};
    // A click holds the button for a single frame, and the drag on frames 5 and 6 does not press
    // it.
    const bool b[] = {false, false, true, false, false, false, false};
    const float mx[] = {0, 0, 0, 0, 2.5f, 2.5f, 0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(seen[size_t(i)].d, d[i]) << "frame " << i + 1;
        EXPECT_EQ(seen[size_t(i)].dPressed, dp[i]) << "frame " << i + 1;
        EXPECT_EQ(seen[size_t(i)].button, b[i]) << "frame " << i + 1;
        // Held and pressed share one table, because a button that is down for one frame is newly
        // pressed on that frame.
        EXPECT_EQ(seen[size_t(i)].pressed, b[i]) << "frame " << i + 1;
        EXPECT_EQ(seen[size_t(i)].mx, mx[i]) << "frame " << i + 1;
    }
    EXPECT_EQ(seen[4].my, -1.0f);
    // An axis name that the input doesn't know reads as zero instead of failing.
    EXPECT_EQ(in.Axis("Mouse Z"), 0.0f);
    // The pointer starts from the click's x of 100, and the drag adds 50.
    EXPECT_FLOAT_EQ(in.PointerPosition().x, 150.0f);  // moved by the drag: 2 frames of 2.5 units of 10 px
}

// A script may be an object with an "events" field or a bare array. Event numbers count from 0,
// and the first bad event is the one reported, as with the pair in which both are wrong.
TEST(ScriptedInputTimeline, MalformedScriptsNameTheEventAndField) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"{", "in.json: not valid JSON"},
        {R"({"evnts": []})", "in.json: field 'events': missing"},
        {R"([{"key": "D", "down": true}])", "in.json: event 0: field 'frame': missing"},
        {R"([{"frame": -1, "key": "D", "down": true}])",
         "in.json: event 0: field 'frame': expected an integer from 0 to"},
        {R"([{"frame": 1e999, "key": "D", "down": true}])", "in.json: not valid JSON"},
        {R"([{"frame": 1, "key": "Q1", "down": true}])", "in.json: event 0: field 'key': unknown key \"Q1\""},
        {R"([{"frame": 1, "key": "D"}])", "in.json: event 0: field 'down': missing"},
        {R"([{"frame": 1}, {"frame": 2, "button": 4, "down": true}])",
         "in.json: event 0: field 'key': an event needs one of"},
        {R"([{"frame": 2, "button": 4, "down": true}])",
         "in.json: event 0: field 'button': expected an integer from 0 to 2, got 4"},
        {R"([{"frame": 2, "drag": [1, 2], "frames": 0}])",
         "in.json: event 0: field 'frames': expected an integer from 1 to"},
        {R"([{"frame": 2, "click": [1]}])", "in.json: event 0: field 'click': expected an array of 2 numbers, got [1]"},
        {R"([{"frame": 2, "pointer": [1e300, 0]}])",
         "in.json: event 0: field 'pointer': expected a number from -1000000 to 1000000"},
        {R"([{"frame": 2, "touch": true, "speed": 3}])", "in.json: event 0: field 'speed': unknown field"},
    };
    for (const auto& c : cases) {
        try {
            ScriptedInput::FromText(c.text, "in.json");
            // Reached only if parsing did not throw. An exception of another type isn't caught
            // here and fails the test through the framework.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const InputScriptError& e) {
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test. The table can therefore leave out the tail of a message, such as an upper
            // limit.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace bb
