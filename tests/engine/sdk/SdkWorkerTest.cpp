#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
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
