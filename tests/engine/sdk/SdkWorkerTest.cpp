#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/runtime/Log.h"
#include "engine/sdk/SdkTask.h"
#include "engine/sdk/SdkWorker.h"

namespace bb::sdk {
namespace {

TEST(SdkWorker, LockstepReleaseRunsOnlyDueJobsInDueOrderOnItsOwnThread) {
    SdkWorker worker("test", true);
    std::vector<std::string> ran;  // written by the worker; read after the lockstep waits
    std::atomic<bool> offThread{true};
    const auto main = std::this_thread::get_id();
    auto job = [&](std::string name) {
        return [&, name] {
            if (std::this_thread::get_id() == main) offThread = false;
            ran.push_back(name);
        };
    };
    worker.Submit(2.0, job("late"));
    worker.Submit(1.0, job("b"));
    worker.Submit(0.5, job("a"));
    worker.Submit(1.0, job("c"));  // same due time as b: submission order
    worker.Release(1.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(worker.Outstanding(), 1u);
    worker.Release(1.99);
    EXPECT_EQ(ran.size(), 3u);
    worker.Release(2.0);
    EXPECT_EQ(ran.back(), "late");
    EXPECT_TRUE(offThread);
}

// A begun job is the service's own start-up work: a lockstep Release with
// nothing due does not wait for it, and what is released later runs after it.
TEST(SdkWorker, ABegunJobRunsAtOnceAheadOfReleasedJobsAndNoIdleReleaseWaitsForIt) {
    SdkWorker worker("test", true);
    std::atomic<bool> go{false};
    std::vector<std::string> ran;  // written by the worker; read after the lockstep wait
    worker.Begin([&] {
        while (!go) std::this_thread::yield();
        ran.push_back("begun");
    });
    worker.Submit(1.0, [&] { ran.push_back("due"); });
    worker.Release(0.5);  // nothing due: returns although the begun job is still running
    go = true;
    worker.Release(1.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"begun", "due"}));
    EXPECT_EQ(worker.Outstanding(), 0u);
}

TEST(SdkWorker, PostedCallsRunOnlyWhenTheFrameLoopAsks) {
    SdkWorker worker("test", true);
    std::vector<int> order;
    worker.Submit(0.0, [&] {
        worker.Post([&] {
            order.push_back(1);
            worker.Post([&] { order.push_back(2); });  // posted while running: same turn
        });
    });
    worker.Release(0.0);
    EXPECT_TRUE(order.empty());
    worker.RunPosted();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(SdkWorker, AFailingJobIsReportedOnTheFrameLoopAndTheThreadGoesOn) {
    SdkWorker worker("backend", true);
    bool later = false;
    worker.Submit(0.0, [] { throw std::runtime_error("disk gone"); });
    worker.Submit(0.0, [&] { later = true; });
    worker.Release(0.0);
    LogCapture log;
    worker.RunPosted();
    EXPECT_TRUE(later);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "backend: background job failed: disk gone"));
}

// Without a thread of its own (a browser page) the worker runs its jobs in the frame loop's
// Release, at the same due times and in the same order, and what a job hands to the frame loop
// still waits for RunPosted, as it would from a thread.
TEST(SdkWorker, WithoutAThreadReleaseRunsTheDueJobsInOrderAndTheirCallsStillWaitForTheFrameLoop) {
    SdkWorker worker("test", false, WorkerThreads::FrameLoop);
    const auto main = std::this_thread::get_id();
    std::vector<std::string> ran;
    bool onCaller = true;
    auto job = [&](std::string name) {
        return [&, name] {
            onCaller = onCaller && std::this_thread::get_id() == main;
            EXPECT_TRUE(worker.OnWorkerThread());
            ran.push_back(name);
            worker.OnFrameLoop([&, name] { ran.push_back("posted " + name); });
        };
    };
    worker.Begin([&] { ran.push_back("begun"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"begun"}));
    worker.Submit(2.0, job("late"));
    worker.Submit(1.0, job("b"));
    worker.Submit(0.5, job("a"));
    worker.Release(0.4);
    EXPECT_EQ(ran.size(), 1u);
    worker.Release(1.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"begun", "a", "b"}));
    EXPECT_EQ(worker.Outstanding(), 1u);
    worker.RunPosted();
    EXPECT_EQ(ran, (std::vector<std::string>{"begun", "a", "b", "posted a", "posted b"}));
    EXPECT_FALSE(worker.OnWorkerThread());
    worker.OnFrameLoop([&] { ran.push_back("direct"); });  // the frame loop itself: at once
    EXPECT_EQ(ran.back(), "direct");

    // A failing job is reported on the frame loop, and the jobs after it still run. A line a job
    // logs waits for the frame loop's delivery, as a thread's line does.
    LogCapture log;
    worker.Submit(2.0, [] {
        EngineLog().Info("from the job");
        throw std::runtime_error("disk gone");
    });
    worker.Release(2.0);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "from the job"));
    EngineLog().DeliverPending();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "from the job"));
    worker.RunPosted();
    EXPECT_EQ(ran.back(), "posted late");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "test: background job failed: disk gone"));
    EXPECT_TRUE(onCaller);
}

TEST(SdkTask, ContinuationsRunOnTheWorkerOnceAndLateOnesAtItsNextTurn) {
    SdkWorker worker("test", true);
    SdkTask<int> task(worker);
    std::vector<std::string> seen;
    task.ContinueWith([&](const SdkTask<int>& t) { seen.push_back("early " + std::to_string(t.Result())); });
    worker.Submit(0.0, [task]() mutable {
        task.Complete(7);
        task.Cancel();  // ended already: ignored
    });
    worker.Release(0.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"early 7"}));
    task.ContinueWith([&](const SdkTask<int>& t) { seen.push_back(t.IsCanceled() ? "cancelled" : "late"); });
    EXPECT_EQ(seen.size(), 1u);
    worker.Release(0.0);
    EXPECT_EQ(seen.back(), "late");
    EXPECT_THROW(SdkTask<int>(worker).Result(), std::logic_error);
}

}  // namespace
}  // namespace bb::sdk
