#include <gtest/gtest.h>

#include <vector>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>

#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/sdk/SdkServices.h"
#include "tests/engine/sdk/SdkFixture.h"

namespace bb::sdk {
namespace {
using test::Frames;
using test::TempFolder;

struct Ending {
    // Running stays in place if the continuation never ran, so a lost answer cannot pass for an
    // ended task.
    TaskStatus status = TaskStatus::Running;
    std::string text;
    // Starts as true so that a continuation that never ran fails the thread check.
    bool onMain = true;
};

// Signs in and returns what the continuation saw. It writes into the local variable by reference,
// so it has to run before this function returns: 30 frames are 0.5 s, more than the 0.4 s round
// trip.
Ending SignIn(CloudBackend& backend) {
    Ending end;
    const auto main = std::this_thread::get_id();
    backend.DefaultAuth().SignInAnonymouslyAsync().ContinueWith([&end, main](const SdkTask<BackendUser>& t) {
        end.status = t.Status();
        // Result is asked for only once a fault and a cancellation are ruled out, because a task
        // without a result throws there.
        end.text = t.IsFaulted() ? t.ExceptionText() : t.IsCanceled() ? "" : t.Result().userId;
        end.onMain = std::this_thread::get_id() == main;
    });
    Frames(30);
    return end;
}

TEST(CloudBackend, TheForcedOutcomeDecidesHowTheSignInEndsOnTheBackendsThread) {
    const struct {
        BackendOutcome outcome;
        TaskStatus status;
        const char* text;
    } cases[] = {
        {BackendOutcome::Ok, TaskStatus::Completed, ""},
        {BackendOutcome::Fail, TaskStatus::Faulted,
         "bb::sdk::BackendError: network error: the sign-in request reached no backend server"},
        {BackendOutcome::Cancel, TaskStatus::Cancelled, ""},
    };
    // Each case resets the context, so a user signed in by the Ok case cannot satisfy the checks
    // of the next.
    for (const auto& c : cases) {
        ResetContext();
        SdkOptions o;
        o.backend = c.outcome;
        CloudBackend& backend = InstallSdks(Ctx(), o).Backend();
        const Ending end = SignIn(backend);
        EXPECT_EQ(end.status, c.status);
        EXPECT_FALSE(end.onMain);
        // The id is not known beforehand, so a success is checked by its length alone and the
        // table's text is used only for the other endings.
        if (c.status == TaskStatus::Completed) {
            EXPECT_EQ(end.text.size(), AnonymousUserStore::kIdLength);
        } else {
            EXPECT_EQ(end.text, c.text);
        }
        EXPECT_EQ(backend.DefaultAuth().CurrentUser().has_value(), c.status == TaskStatus::Completed);
    }
}

TEST(CloudBackend, TheAnonymousIdIsMadeOnceAndKeptInTheProfile) {
    TempFolder dir;
    SdkOptions o;
    o.profileFolder = dir.Str();
    const std::string first = SignIn(InstallSdks(Ctx(), o).Backend()).text;
    // The reset drops the services, which leaves the profile folder as the only place the second
    // run can get the same id from.
    ResetContext();  // the program starts again
    const std::string again = SignIn(InstallSdks(Ctx(), o).Backend()).text;
    EXPECT_EQ(first, again);
    EXPECT_TRUE(std::filesystem::exists(dir.path / AnonymousUserStore::kFileName));

    // Another profile is another player.
    TempFolder other;
    o.profileFolder = other.Str();
    ResetContext();
    EXPECT_NE(SignIn(InstallSdks(Ctx(), o).Backend()).text, first);
}

// The profile's disk work starts when the sign-in is asked for, on the
// backend's thread, so the frame that gets the answer has nothing to wait
// for; the answer still comes a round trip later.
TEST(CloudBackend, TheIdIsStoredAsSoonAsTheSignInIsAskedAndAnsweredARoundTripLater) {
    TempFolder dir;
    SdkOptions o;
    o.profileFolder = dir.Str();
    CloudBackend& backend = InstallSdks(Ctx(), o).Backend();
    auto task = backend.DefaultAuth().SignInAnonymouslyAsync();
    const auto file = dir.path / AnonymousUserStore::kFileName;
    // No frame runs meanwhile: only the backend's own thread can write the file.
    for (int i = 0; i < 1000 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop gives up after 1000 waits of 10 ms, about 10 s, so a file that never appears fails
    // here instead of hanging the run.
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(task.IsCompleted());
    // 23 frames make about 0.383 s, just short of the round trip; the 24th reaches 0.4 s. The time
    // spent sleeping above does not count, since only frames move the clock.
    Frames(23);  // the round trip takes 0.4 s
    EXPECT_FALSE(task.IsCompleted());
    Frames(1);
    ASSERT_EQ(task.Status(), TaskStatus::Completed);
    // Looks for the id anywhere in the file, so the test does not depend on the layout around it.
    std::ifstream in(file);
    const std::string stored((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(stored.find(task.Result().userId), std::string::npos);
}

TEST(CloudBackend, AnUnreadableIdFileIsMovedAsideAndANewIdMade) {
    struct Case {
        std::string text, reason;
    };
    // Each reason is a piece of text that the logged error has to contain for that file content.
    const std::vector<Case> cases = {
        {R"({"version":1,"anonymousUserId":"short"})", "field 'anonymousUserId'"},
        {"not json at all", "backend-user.json"},
        // Nesting of this depth overflows a recursive parser's stack; it must be refused unparsed.
        {std::string(100000, '[') + std::string(100000, ']'), "nest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ResetContext();
        TempFolder dir;
        // The damaged file has to be there before the sign-in, which is what makes the backend
        // read it.
        std::ofstream(dir.path / AnonymousUserStore::kFileName) << c.text;
        SdkOptions o;
        o.profileFolder = dir.Str();
        CloudBackend& backend = InstallSdks(Ctx(), o).Backend();
        // Capturing starts before the sign-in so that the error logged during its frames is seen.
        LogCapture log;
        const Ending end = SignIn(backend);
        EXPECT_EQ(end.status, TaskStatus::Completed);
        EXPECT_EQ(end.text.size(), AnonymousUserStore::kIdLength);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason));
        // The folder is new for each case, so exactly one moved file is expected whatever the
        // earlier cases left behind.
        int aside = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path))
            if (e.path().filename().string().starts_with("backend-user.json.corrupt-")) ++aside;
        EXPECT_EQ(aside, 1);
    }
}

TEST(CloudBackend, TheDependencyCheckCompletesWhateverTheOutcome) {
    for (BackendOutcome outcome : {BackendOutcome::Ok, BackendOutcome::Fail}) {
        ResetContext();
        SdkOptions o;
        o.backend = outcome;
        CloudBackend& backend = InstallSdks(Ctx(), o).Backend();
        auto task = backend.CheckAndFixDependenciesAsync();
        // The continuation ignores the status it is given, so the flag checked below shows that it
        // ran for Unavailable as well as for Available.
        task.ContinueWith(
            [&backend](const SdkTask<DependencyStatus>&) { backend.SetAnalyticsCollectionEnabled(true); });
        EXPECT_FALSE(task.IsCompleted());
        Frames(30);
        EXPECT_EQ(task.Status(), TaskStatus::Completed);
        EXPECT_EQ(task.Result(),
                  outcome == BackendOutcome::Ok ? DependencyStatus::Available : DependencyStatus::Unavailable);
        EXPECT_TRUE(backend.AnalyticsCollectionEnabled());
    }
}

}  // namespace
}  // namespace bb::sdk

namespace bb::sdk {
namespace {

// A window's frame loop never waits for the services; their results still
// arrive, at whichever frame the thread is done by.
TEST(CloudBackend, WithoutLockstepResultsArriveWhileTheFramesGoOn) {
    SdkOptions o;
    o.lockstep = false;
    SdkServices& services = InstallSdks(Ctx(), o);
    // Atomic because the backend's thread sets it while the loop below reads it, with no lockstep
    // wait between them.
    std::atomic<bool> signedIn{false};
    services.Backend().DefaultAuth().SignInAnonymouslyAsync().ContinueWith(
        [&](const SdkTask<BackendUser>& t) { signedIn = t.Status() == TaskStatus::Completed; });
    auto ad = services.Ads().CreateInterstitial("house-pub-0000000000000000/1000000001");
    ad->LoadAd(AdRequest{});
    // Stops as soon as both results are in. The limit of 2000 rounds, each sleeping at least 1 ms,
    // ends the test if one never comes.
    for (int i = 0; i < 2000 && !(signedIn && ad->IsLoaded()); ++i) {
        RunFrame(Ctx(), 1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(signedIn);
    EXPECT_TRUE(ad->IsLoaded());
    // The ad has the longer latency, 0.5 s or 30 frames, against 24 frames for the sign-in; a slow
    // thread can only add to that.
    EXPECT_GE(Ctx().clock.FrameCount(), 30u);  // not before the latency
}

// Names planted in the profile: a FIFO under the id file's old temporary name
// once blocked the backend's thread (and the headless loop waiting for it), and
// a link under the file's name made the id land outside the profile.
TEST(CloudBackend, StoringTheIdNeverWaitsOnAFifoNorWritesThroughALink) {
    TempFolder dir;
    const auto file = dir.path / AnonymousUserStore::kFileName;
    ASSERT_EQ(::mkfifo((dir.path / "backend-user.json.tmp").c_str(), 0644), 0);
    std::ofstream(dir.path / "outside.txt") << "not an id";
    std::filesystem::create_symlink(dir.path / "outside.txt", file);
    SdkOptions o;
    o.profileFolder = dir.Str();
    CloudBackend& backend = InstallSdks(Ctx(), o).Backend();
    const Ending end = SignIn(backend);
    ASSERT_EQ(end.status, TaskStatus::Completed);
    std::ifstream outside(dir.path / "outside.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(outside), {}), "not an id");
    ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
    std::ifstream in(file);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(in), {}).find(end.text), std::string::npos);
}

}  // namespace
}  // namespace bb::sdk
