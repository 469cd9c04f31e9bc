/*
 * Checks on which frame a coroutine routine resumes and what brings it to an end. Waiter's
 * routines push the clock's frame count into marks around their waits, so a test starts a routine,
 * runs some frames and compares frame numbers. StartRoutine runs the body up to its first wait at
 * once, which is why a routine started before any frame marks 0. The fixture gives each test one
 * object with one Waiter.
 */
#include <gtest/gtest.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"

namespace bb {
namespace {

// Records the frame on which each step of its routine ran.
class Waiter : public Component {
public:
    std::vector<uint64_t> marks;
    void Mark() { marks.push_back(EngineClock().FrameCount()); }
    Routine WaitFor(float seconds) {
        Mark();
        co_await WaitSeconds{seconds};
        Mark();
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Mark();
            co_await NextFrame{};
        }
        Mark();
    }
    // The routine keeps the pointer and reads it again on later frames, so the flag must outlive
    // the wait.
    Routine Until(const bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        Mark();
    }
    int pinged = 0;
    void Ping() {
        ++pinged;
        Mark();
    }
    // Meets bad content after a frame, as a routine that loads a template would.
    Routine ThrowsLater() {
        // This wait moves the throw out of StartRoutine and into RunFrame, which is where the test
        // expects it.
        co_await NextFrame{};
        Mark();
        throw std::runtime_error("bad content");
    }
};

// Runs during static initialisation and ties the name "Ping" to the method, so that InvokeLater
// can find it by name.
const bool registered = TypeBuilder<Waiter>("Waiter").Op("Ping", &Waiter::Ping).Done();

class Routines : public ::testing::Test {
protected:
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) RunFrame(Ctx(), dt);
    }
    SceneObject& object = Ctx().world.CreateObject("w");
    Waiter& w = object.AddComponent<Waiter>();
};

// What a routine throws leaves the frame (the app turns bad content into exit 3)
// instead of ending the program, and the routine is over.
TEST_F(Routines, WhatARoutineThrowsComesOutOfTheFrame) {
    const RoutineHandle r = w.StartRoutine(w.ThrowsLater());
    EXPECT_THROW(Frames(1), std::runtime_error);
    EXPECT_EQ(w.marks.size(), 1u);
    EXPECT_FALSE(Ctx().routines.Running(r));
    // More frames neither throw again nor add a mark, so the routine is not resumed after its
    // exception.
    Frames(2);
    EXPECT_EQ(w.marks.size(), 1u);
}

TEST_F(Routines, WaitOfOneAndAHalfSecondsAtSixtyFpsEndsOnFrameNinety) {
    w.StartRoutine(w.WaitFor(1.5f));
    Frames(100);
    // 1.5 s at 60 frames a second is 90 frames, counted from frame 0.
    EXPECT_EQ(w.marks, (std::vector<uint64_t>{0, 90}));
}

TEST_F(Routines, WaitsThatStartMidRunCountFromTheirStart) {
    struct Case {
        float seconds;
        double dt;
        uint64_t startFrame;
        uint64_t endFrame;
    };
    // A wait of zero still costs one frame, 10 to 11. One second at 1/30 takes 30 frames, 10 to
    // 40. For 0.25 s at 0.1, two frames give only 0.2, so the third ends it, 3 to 6.
    for (const Case c : {Case{0.0f, 1.0 / 60, 10, 11}, Case{1.0f, 1.0 / 30, 10, 40}, Case{0.25f, 0.1, 3, 6}}) {
        // Each case needs a frame count that starts at 0. The fixture's object and w belong to the
        // context before the reset, so the case builds its own.
        ResetContext();
        SceneObject& o = Ctx().world.CreateObject("w");
        Waiter& x = o.AddComponent<Waiter>();
        Frames(int(c.startFrame), c.dt);
        x.StartRoutine(x.WaitFor(c.seconds));
        Frames(80, c.dt);
        EXPECT_EQ(x.marks, (std::vector<uint64_t>{c.startFrame, c.endFrame})) << c.seconds << "s at dt " << c.dt;
    }
}

TEST_F(Routines, NextFrameResumesOncePerFrame) {
    w.StartRoutine(w.Frames(3));
    Frames(5);
    EXPECT_EQ(w.marks, (std::vector<uint64_t>{0, 1, 2, 3}));
}

TEST_F(Routines, TimeScaleZeroFreezesWaitsAndGameTime) {
    w.StartRoutine(w.WaitFor(0.5f));
    Ctx().clock.SetTimeScale(0.0f);
    Frames(120);
    EXPECT_EQ(w.marks.size(), 1u);
    EXPECT_EQ(Ctx().clock.Time(), 0.0);
    EXPECT_GT(Ctx().clock.UnscaledTime(), 1.9);
    Ctx().clock.SetTimeScale(1.0f);
    Frames(30);
    // The 120 frozen frames still count as frames; the 0.5 s wait then takes 30 more, so it ends
    // on frame 150.
    EXPECT_EQ(w.marks, (std::vector<uint64_t>{0, 150}));
}

TEST_F(Routines, ConditionThatAlreadyHoldsDoesNotWait) {
    bool flag = true;
    w.StartRoutine(w.Until(&flag));
    EXPECT_EQ(w.marks, (std::vector<uint64_t>{0}));
    // The first routine has already finished, so lowering the flag holds back only the second,
    // which passes on frame 4.
    flag = false;
    w.StartRoutine(w.Until(&flag));
    Frames(3);
    flag = true;
    Frames(1);
    EXPECT_EQ(w.marks, (std::vector<uint64_t>{0, 4}));
}

TEST_F(Routines, OwnerDestroyedMidWaitStopsTheRoutine) {
    w.StartRoutine(w.WaitFor(1.0f));
    Frames(10);
    Ctx().world.Destroy(object);
    // Long enough for the one-second wait to have ended at frame 60. Since w is freed by then,
    // only the routine count is checked.
    Frames(100);
    EXPECT_EQ(Ctx().routines.Count(), 0u);
}

TEST_F(Routines, DeactivationStopsRoutinesButDisablingDoesNot) {
    RoutineHandle h = w.StartRoutine(w.WaitFor(0.5f));
    w.SetEnabled(false);
    // 40 frames exceed the 30 that 0.5 s takes, so the second mark arrives although the component
    // is disabled.
    Frames(40);
    EXPECT_EQ(w.marks.size(), 2u);
    w.SetEnabled(true);
    h = w.StartRoutine(w.WaitFor(0.5f));
    object.SetActive(false);
    EXPECT_FALSE(Ctx().routines.Running(h));
    object.SetActive(true);
    Frames(40);
    // The third mark comes from the second start; the fourth, after its wait, never arrives, even
    // with the object active again.
    EXPECT_EQ(w.marks.size(), 3u);
}

TEST_F(Routines, StopByHandleStopsOnlyThatRoutine) {
    RoutineHandle a = w.StartRoutine(w.WaitFor(0.1f));
    RoutineHandle b = w.StartRoutine(w.WaitFor(0.2f));
    w.StopRoutine(a);
    w.StopRoutine(a);  // stopping twice is harmless
    Frames(20);
    // Both routines mark 0 as they start. Only b goes on, ending at 0.2 s or frame 12; a would
    // have marked frame 6.
    EXPECT_EQ(w.marks, (std::vector<uint64_t>{0, 0, 12}));
    EXPECT_FALSE(Ctx().routines.Running(b));
}

TEST_F(Routines, DelayedCallByNameRunsOnceAfterTheDelay) {
    w.InvokeLater("Ping", 0.5f);
    // Twice the 30 frames that the delay takes, so a repeated call would show as a second ping.
    Frames(60);
    EXPECT_EQ(w.pinged, 1);
    EXPECT_EQ(w.marks, (std::vector<uint64_t>{30}));
}

TEST_F(Routines, UnknownOperationIsAnErrorNotACrash) {
    LogCapture log;
    EXPECT_FALSE(InvokeOperation(w, "Pong"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no operation 'Pong' on component Waiter"));
}

}  // namespace
}  // namespace bb
