#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <sqlite3.h>

#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/sdk/AnalyticsQueue.h"
#include "engine/sdk/SdkServices.h"
#include "tests/engine/sdk/SdkFixture.h"

namespace bb::sdk {
namespace {
using test::Frames;
using test::TempFolder;

// A game process sends events as fast as it can and reports each one sent
// through a pipe; it is killed with SIGKILL mid-stream, several times over
// the same queue. Every reported event must be in the queue afterwards, and
// the database must be intact.
TEST(AnalyticsQueue, EventsSentBeforeASigkillAreAllThere) {
    TempFolder dir;
    const std::string path = (dir.path / AnalyticsQueue::kFileName).string();
    int64_t acknowledged = 0;
    for (int round = 0; round < 4; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            ResetContext();
            SdkOptions o;
            o.profileFolder = dir.Str();
            AnalyticsService& analytics = InstallSdks(Ctx(), o).Analytics();
            analytics.Initialize();
            for (int i = 0;; ++i) {
                analytics.ProgressionEvent(i % 2 ? ProgressionStatus::Complete : ProgressionStatus::Start,
                                           "Level_" + std::to_string(round), i);
                const char tick = 1;
                if (::write(fds[1], &tick, 1) != 1) ::_exit(3);
                if (i % 16 == 0) Frames(1);  // the delivery thread marks batches meanwhile
            }
        }
        ::close(fds[1]);
        char buf[256];
        int64_t got = 0;
        while (got < 200 + round * 37) {
            const ssize_t n = ::read(fds[0], buf, sizeof buf);
            ASSERT_GT(n, 0);
            got += n;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        // What was reported after our last read is in the pipe still.
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) got += n;
        ::close(fds[0]);
        acknowledged += got;

        AnalyticsQueue queue(path, true);
        EXPECT_GE(queue.Count(), acknowledged) << "round " << round;
        acknowledged = queue.Count();  // an event written but not yet reported counts too
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "ok");
    sqlite3_finalize(s);
    sqlite3_close(db);
}

TEST(AnalyticsQueue, TheServiceDeliversQueuedEventsInBatchesIncludingThoseOfEarlierRuns) {
    TempFolder dir;
    SdkOptions o;
    o.profileFolder = dir.Str();
    {
        AnalyticsQueue earlier((dir.path / AnalyticsQueue::kFileName).string());
        earlier.Append("fail", "Level_2", 0, 1.0);
    }
    AnalyticsService& analytics = InstallSdks(Ctx(), o).Analytics();
    analytics.Initialize();
    analytics.ProgressionEvent(ProgressionStatus::Start, "Level_0", 5);
    analytics.ProgressionEvent(ProgressionStatus::Complete, "Level_0", 9);
    EXPECT_EQ(analytics.Queue()->UnsentCount(), 3);
    Frames(119);  // the first delivery is due 2 s after start
    EXPECT_EQ(analytics.Queue()->UnsentCount(), 3);
    Frames(1);
    EXPECT_EQ(analytics.Queue()->UnsentCount(), 0);
    EXPECT_EQ(analytics.EventsDelivered(), 3);
    const auto all = analytics.Queue()->All();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].status, "start");
    EXPECT_EQ(all[2].progression, "Level_0");
    EXPECT_EQ(all[2].score, 9);
    EXPECT_TRUE(all[2].sentAt.has_value());
}

TEST(AnalyticsQueue, ADamagedQueueIsMovedAsideAndAFreshOneTakesItsPlace) {
    TempFolder dir;
    const auto path = dir.path / AnalyticsQueue::kFileName;
    std::ofstream(path) << "this is not a database, it is a note left by someone";
    SdkOptions o;
    o.profileFolder = dir.Str();
    AnalyticsService& analytics = InstallSdks(Ctx(), o).Analytics();
    LogCapture log;
    analytics.Initialize();
    // The thread opens the queue; the problem is reported where the frame loop first needs it.
    analytics.ProgressionEvent(ProgressionStatus::Fail, "Level_1", 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "moved aside as"));
    EXPECT_EQ(analytics.Queue()->Count(), 1);
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
        if (e.path().filename().string().starts_with("analytics.sqlite3.corrupt-")) ++aside;
    EXPECT_EQ(aside, 1);
}

// A queue that says version 1 but holds another events table would fail every
// event of every run; like a file that is no database, it goes aside and a
// fresh queue takes its place. Two such files in one second keep both copies.
TEST(AnalyticsQueue, AWrongLayoutIsMovedAsideAndEveryCopyKept) {
    TempFolder dir;
    const auto path = (dir.path / AnalyticsQueue::kFileName).string();
    const char* layouts[] = {
        "CREATE TABLE events(id INTEGER PRIMARY KEY, what TEXT); PRAGMA user_version=1;",
        "CREATE TABLE notes(id INTEGER PRIMARY KEY); PRAGMA user_version=1;",
        "CREATE TABLE events(id INTEGER PRIMARY KEY, status TEXT, progression TEXT, score INTEGER, queued_at REAL);",
    };
    for (const char* sql : layouts) {
        SCOPED_TRACE(sql);
        ResetContext();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        SdkOptions o;
        o.profileFolder = dir.Str();
        AnalyticsService& analytics = InstallSdks(Ctx(), o).Analytics();
        LogCapture log;
        analytics.Initialize();
        analytics.ProgressionEvent(ProgressionStatus::Start, "Level_1", 0);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "moved aside as"));
        EXPECT_FALSE(log.Contains(LogLevel::Error, "could not be queued"));
        EXPECT_EQ(AnalyticsQueue(path, true).Count(), 1);
        ResetContext();  // the service lets go of the file
        std::filesystem::remove(path);
    }
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("analytics.sqlite3.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            ++aside;
    }
    EXPECT_EQ(aside, 3);
}

// The thread opens the queue while the frames go on; an event sent before it
// is done waits for it, and is on disk, in order, the moment it returns: a
// second connection (another process, or the next run) reads it at once.
TEST(AnalyticsQueue, EventsSentWhileTheThreadOpensTheQueueAreOnDiskInOrderAtOnce) {
    TempFolder dir;
    SdkOptions o;
    o.profileFolder = dir.Str();
    AnalyticsService& analytics = InstallSdks(Ctx(), o).Analytics();
    analytics.Initialize();
    for (int i = 0; i < 3; ++i) analytics.ProgressionEvent(ProgressionStatus::Start, "Level_" + std::to_string(i), i);
    AnalyticsQueue reader((dir.path / AnalyticsQueue::kFileName).string(), true);
    const auto all = reader.All();
    ASSERT_EQ(all.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(all[size_t(i)].progression, "Level_" + std::to_string(i));
        EXPECT_EQ(all[size_t(i)].score, i);
    }
    EXPECT_EQ(analytics.EventsQueued(), 3);
}

// A queue that cannot be used is reported in the frame that first needs it:
// the first event, or the first delivery when no event comes before it.
TEST(AnalyticsQueue, AnUnusableQueueIsReportedAtTheFirstEventOrTheFirstDelivery) {
    for (const bool sendsEvent : {true, false}) {
        ResetContext();
        TempFolder dir;
        // A profile "folder" that is a file: no queue file can be made in it.
        std::ofstream(dir.path / "profile") << "not a folder";
        SdkOptions o;
        o.profileFolder = (dir.path / "profile").string();
        AnalyticsService& analytics = InstallSdks(Ctx(), o).Analytics();
        LogCapture log;
        analytics.Initialize();
        Frames(1);
        EXPECT_FALSE(log.Contains(LogLevel::Error, "kept in memory only")) << sendsEvent;
        if (sendsEvent) {
            analytics.ProgressionEvent(ProgressionStatus::Start, "Level_1", 0);
        } else {
            Frames(118);  // the first delivery is due 2 s after start
            EXPECT_FALSE(log.Contains(LogLevel::Error, "kept in memory only"));
            Frames(1);
        }
        EXPECT_TRUE(log.Contains(LogLevel::Error, "kept in memory only")) << sendsEvent;
        ASSERT_NE(analytics.Queue(), nullptr);
        EXPECT_EQ(analytics.Queue()->Count(), sendsEvent ? 1 : 0);
    }
}

TEST(AnalyticsQueue, EventsBeforeInitialisationAreDropped) {
    AnalyticsService& analytics = InstallSdks(Ctx(), SdkOptions{}).Analytics();
    LogCapture log;
    EngineLog().SetMinimumLevel(LogLevel::Debug);
    analytics.ProgressionEvent(ProgressionStatus::Start, "Level_0", 0);
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "analytics: not initialised; the start event of Level_0 is dropped"));
    EXPECT_EQ(analytics.Queue(), nullptr);
}

// Only a phone with the tracking prompt reports an answer, and only when the user gave one.
TEST(AnalyticsTracking, TheAnswerReachesEachListenerOnceOnTheFrameLoop) {
    const struct {
        bool asks;
        std::optional<TrackingStatus> answer;
        int heard;
    } cases[] = {
        {true, TrackingStatus::Denied, 1},
        {true, TrackingStatus::Authorized, 1},
        {true, std::nullopt, 0},
        {false, TrackingStatus::Authorized, 0},
    };
    for (const auto& c : cases) {
        ResetContext();
        SdkOptions o;
        o.asksForTracking = c.asks;
        o.trackingAnswer = c.answer;
        AnalyticsService& analytics = InstallSdks(Ctx(), o).Analytics();
        std::vector<TrackingStatus> heard;
        analytics.AddTrackingListener([&](TrackingStatus s) { heard.push_back(s); });
        Frames(60);
        ASSERT_EQ(int(heard.size()), c.heard);
        analytics.AddTrackingListener([&](TrackingStatus s) { heard.push_back(s); });  // late: hears it too
        Frames(60);
        EXPECT_EQ(int(heard.size()), 2 * c.heard);
        if (c.heard) {
            EXPECT_EQ(heard[1], *c.answer);
        }
        EXPECT_FALSE(analytics.Initialized());  // answering starts nothing by itself
    }
}

}  // namespace
}  // namespace bb::sdk
