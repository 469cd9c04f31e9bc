#include <gtest/gtest.h>

#include "engine/core/runtime/Context.h"
#include "engine/input/WindowInput.h"

namespace bb {
namespace {

// Advances the device by one frame, as the frame loop would.
void NextFrame(WindowInput& in) { in.Step(EngineClock()); }

TEST(WindowInput, AClickBetweenTwoFramesIsStillPressedOnce) {
    WindowInput in;
    in.ButtonEvent(0, true, {10, 20});
    in.ButtonEvent(0, false, {10, 20});
    NextFrame(in);
    EXPECT_TRUE(in.MouseButtonPressed(0));
    EXPECT_EQ(in.PointerPosition(), glm::vec2(10, 20));
    NextFrame(in);
    EXPECT_FALSE(in.MouseButtonHeld(0));
    EXPECT_TRUE(in.MouseButtonReleased(0));

    in.KeyEvent(Key::Space, true);
    in.KeyEvent(Key::Space, false);
    NextFrame(in);
    EXPECT_TRUE(in.KeyPressed(Key::Space));
    NextFrame(in);
    EXPECT_FALSE(in.KeyHeld(Key::Space));
}

TEST(WindowInput, HeldThingsStayHeldAcrossFrames) {
    WindowInput in;
    in.KeyEvent(Key::Left, true);
    in.ButtonEvent(1, true, {0, 0});
    NextFrame(in);
    NextFrame(in);
    EXPECT_TRUE(in.KeyHeld(Key::Left));
    EXPECT_FALSE(in.KeyPressed(Key::Left));
    EXPECT_TRUE(in.MouseButtonHeld(1));
    in.ButtonEvent(7, true, {0, 0});  // no such button: ignored
    NextFrame(in);
}

TEST(WindowInput, MouseAxesAreMovementInTenthsOfPointsWithYUp) {
    const struct {
        float pixelsPerPoint;
        glm::vec2 moves[2];
        glm::vec2 axes;
    } cases[] = {
        {1.0f, {{6, -4}, {4, 0}}, {1.0f, 0.4f}},    // 10 points right, 4 up
        {2.0f, {{20, 10}, {0, 0}}, {1.0f, -0.5f}},  // a dense screen: pixels count half
    };
    for (const auto& c : cases) {
        WindowInput in;
        in.SetPixelsPerPoint(c.pixelsPerPoint);
        for (glm::vec2 m : c.moves) in.MouseMoved({100, 100}, m);
        NextFrame(in);
        EXPECT_FLOAT_EQ(in.Axis("Mouse X"), c.axes.x);
        EXPECT_FLOAT_EQ(in.Axis("Mouse Y"), c.axes.y);
        // Movement belongs to its frame only.
        NextFrame(in);
        EXPECT_FLOAT_EQ(in.Axis("Mouse X"), 0.0f);
    }
}

// A drag is the travel with a button held. Moving to a button and pressing
// it within one frame must not read as a drag across the screen (it threw
// the player to the lane's edge when the pause button was clicked).
TEST(WindowInput, OnlyTravelWhileHeldCountsAsTheDrag) {
    WindowInput in;
    in.MouseMoved({70, 75}, {-290, -900});  // hover to the button
    in.ButtonEvent(0, true, {70, 75});
    in.ButtonEvent(0, false, {70, 75});
    NextFrame(in);
    EXPECT_TRUE(in.MouseButtonPressed(0));
    EXPECT_FLOAT_EQ(in.Axis("Mouse X"), 0.0f);

    // Press, then drag within the same frame: the travel after the press counts.
    in.MouseMoved({0, 0}, {50, 0});
    in.ButtonEvent(0, true, {0, 0});
    in.MouseMoved({20, 0}, {20, 0});
    NextFrame(in);
    EXPECT_FLOAT_EQ(in.Axis("Mouse X"), 2.0f);
    // A second button pressed during the drag keeps the frame's travel.
    in.MouseMoved({30, 0}, {10, 0});
    in.ButtonEvent(1, true, {30, 0});
    NextFrame(in);
    EXPECT_FLOAT_EQ(in.Axis("Mouse X"), 1.0f);
}

TEST(WindowInput, AMovingFingerIsThePointer) {
    WindowInput in;
    in.SetPlatform(Platform::Phone);
    in.FingerDown(1, {50, 60});
    in.FingerMoved(1, {58, 60}, {8, 0});
    NextFrame(in);
    EXPECT_TRUE(in.Touching());
    EXPECT_TRUE(in.MouseButtonHeld(0));
    EXPECT_EQ(in.PointerPosition(), glm::vec2(58, 60));
    EXPECT_FLOAT_EQ(in.Axis("Mouse X"), 0.8f);
    NextFrame(in);  // finger still: no movement
    EXPECT_FLOAT_EQ(in.Axis("Mouse X"), 0.0f);
    EXPECT_TRUE(in.Touching());

    // A second finger neither adds its movement nor ends the touch when it lifts.
    in.FingerDown(2, {200, 200});
    in.FingerMoved(2, {230, 200}, {30, 0});
    in.FingerMoved(1, {60, 60}, {2, 0});
    NextFrame(in);
    EXPECT_FLOAT_EQ(in.Axis("Mouse X"), 0.2f);
    EXPECT_EQ(in.PointerPosition(), glm::vec2(60, 60));
    in.FingerUp(2, {230, 200});
    NextFrame(in);
    EXPECT_TRUE(in.Touching());

    // When the pointer finger lifts first, the one left takes over once it moves.
    in.FingerDown(3, {300, 300});
    in.FingerUp(1, {60, 60});
    in.FingerMoved(3, {310, 300}, {10, 0});
    NextFrame(in);
    EXPECT_TRUE(in.Touching());
    EXPECT_FLOAT_EQ(in.Axis("Mouse X"), 1.0f);
    in.FingerUp(3, {310, 300});
    NextFrame(in);
    EXPECT_FALSE(in.Touching());
    EXPECT_FALSE(in.MouseButtonHeld(0));
}

TEST(WindowInput, ReleaseAllLetsGoButKeepsThePointer) {
    WindowInput in;
    in.KeyEvent(Key::D, true);
    in.FingerDown(1, {30, 40});
    in.MouseMoved({30, 40}, {100, 0});
    in.ReleaseAll();
    NextFrame(in);
    EXPECT_FALSE(in.KeyHeld(Key::D));
    EXPECT_FALSE(in.Touching());
    EXPECT_FLOAT_EQ(in.Axis("Mouse X"), 0.0f);
    EXPECT_EQ(in.PointerPosition(), glm::vec2(30, 40));
}

}  // namespace
}  // namespace bb
