/*
 * Runs the backend start-up once for each outcome of a guest sign-in and checks the log it leaves.
 * StartUp installs services with a chosen outcome, adds the two backend components and records the
 * log lines with their frame numbers over 300 frames. The test then compares the order, levels and
 * timing of the lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/FrameLoop.h"
#include "engine/core/runtime/Log.h"
#include "engine/sdk/SdkServices.h"
#include "src/services/BackendInit.h"
#include "src/services/BackendSignIn.h"

namespace bb::game {
namespace {

struct Line {
    uint64_t frame;
    LogLevel level;
    std::string text;
};

// The whole log of a start-up with this outcome, each line with its frame.
std::vector<Line> StartUp(sdk::BackendOutcome outcome) {
    ResetContext();
    sdk::SdkOptions o;
    o.backend = outcome;
    o.idSeed = 5;
    sdk::InstallSdks(Ctx(), o);
    std::vector<Line> lines;
    LogCapture quiet;
    // The step lines are logged at Debug level, so the minimum is lowered before the components
    // are added.
    EngineLog().SetMinimumLevel(LogLevel::Debug);
    EngineLog().AddSink([&](LogLevel l, std::string_view m) {
        lines.push_back({Ctx().clock.FrameCount(), l, std::string(m)});
    });
    SceneObject& o2 = EngineWorld().CreateObject("Backend");
    o2.AddComponent<BackendInit>();
    o2.AddComponent<BackendSignIn>();
    // 300 frames are 5 seconds, enough for the two-second wait and for the sign-in result after
    // it.
    for (int i = 0; i < 300; ++i) RunFrame(Ctx(), 1.0 / 60.0);
    // Collection must be on whatever the outcome, even when the sign-in fails or is cancelled.
    EXPECT_TRUE(sdk::Sdks().Backend().AnalyticsCollectionEnabled());
    return lines;
}

TEST(BackendSignIn, TheLogTellsEachStepAndTheOutcomeAfterTheRoutineHasFinished) {
    const struct {
        sdk::BackendOutcome outcome;
        LogLevel level;
        std::string last;
    } cases[] = {
        {sdk::BackendOutcome::Ok, LogLevel::Debug, "User signed in successfully: Guest ("},
        {sdk::BackendOutcome::Fail, LogLevel::Error,
         "GuestLoginTask encountered an error: bb::sdk::BackendError: network error: "
         "the sign-in request reached no backend server"},
        {sdk::BackendOutcome::Cancel, LogLevel::Error, "GuestLoginTask was canceled."},
    };
    for (const auto& c : cases) {
        const std::vector<Line> lines = StartUp(c.outcome);
        // Four step lines and one outcome line; the size is asserted because the fixed indexes
        // below depend on it.
        ASSERT_EQ(lines.size(), 5u);
        const char* steps[] = {"Korvane auth before started", "Korvane auth after started", "Korvane auth started",
                               "Korvane auth finished"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(lines[size_t(i)].text, steps[i]);
            EXPECT_EQ(lines[size_t(i)].level, LogLevel::Debug);
        }
        // Started on the first frame, two seconds of waiting, then the rest at once.
        EXPECT_EQ(lines[0].frame, 1u);
        // Two seconds at 60 frames a second are 120 frames, counted from frame 1.
        EXPECT_EQ(lines[1].frame, 121u);
        EXPECT_EQ(lines[3].frame, 121u);
        // The outcome must come in a later frame than the routine's last line, not merely after it
        // in the log.
        EXPECT_GT(lines[4].frame, lines[3].frame);
        EXPECT_EQ(lines[4].level, c.level);
        if (c.outcome == sdk::BackendOutcome::Ok) {
            // The services of this case are still installed here, since the next reset comes with
            // the next StartUp call.
            const std::string id = sdk::Sdks().Backend().DefaultAuth().CurrentUser()->userId;
            EXPECT_EQ(lines[4].text, c.last + id + ")");
        } else {
            EXPECT_EQ(lines[4].text, c.last);
        }
    }
}

}  // namespace
}  // namespace bb::game
