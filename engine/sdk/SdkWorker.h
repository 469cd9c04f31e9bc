#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/runtime/Platform.h"

namespace bb::sdk {

// Where a worker's jobs run: on a thread of its own, or in the frame loop's Services step (on a
// platform without threads, a browser page). Either way a job is due at the same time.
enum class WorkerThreads { Own, FrameLoop };
inline constexpr WorkerThreads kDefaultWorkerThreads = kHasThreads ? WorkerThreads::Own : WorkerThreads::FrameLoop;

// The background thread of one outside service. Its jobs stand for the
// service's network round trips: each is due at a time of the frame loop's
// unscaled clock (now plus the simulated latency), and Release hands the due
// ones to the thread. In lockstep mode Release also waits until the thread
// has run them, so a headless run sees every completion in the same frame on
// every run; otherwise the frame loop never waits for the service. A job
// begun at once (Begin) is the service's own start-up work, not a round trip.
//
// The thread also posts work back to the frame loop (notifications, trace
// lines): RunPosted runs it there, in the order it was posted.
//
// Without a thread of its own (WorkerThreads::FrameLoop), Release runs the due jobs itself, in the
// same order, and Begin runs its job at once; a job still posts to the frame loop and counts as
// off the frame loop while it runs, so what reaches the game reaches it in the same frames and
// order as in lockstep mode.
class SdkWorker {
public:
    SdkWorker(std::string name, bool lockstep, WorkerThreads threads = kDefaultWorkerThreads);
    ~SdkWorker();
    SdkWorker(const SdkWorker&) = delete;
    SdkWorker& operator=(const SdkWorker&) = delete;

    // Queues a job for the thread, due at this unscaled time. Any thread.
    void Submit(double due, std::function<void()> job);
    // Hands a job to the thread at once, ahead of every job released later.
    // No Release waits for it, lockstep or not, unless it also released jobs
    // (which run after it): whoever needs its result waits for it.
    void Begin(std::function<void()> job);
    // Hands the jobs due by now to the thread (frame loop only).
    void Release(double now);
    // Queues a call for the frame loop. Any thread.
    void Post(std::function<void()> call);
    // Runs the posted calls, including those posted while they run (frame loop only).
    void RunPosted();
    // Runs the call at once on the frame loop's thread, or posts it from any other.
    void OnFrameLoop(std::function<void()> call);
    // Whether the caller is this worker's own thread (without one: whether a job of it is running).
    bool OnWorkerThread() const {
        return threads_ == WorkerThreads::Own ? std::this_thread::get_id() == thread_.get_id() : inJob_ > 0;
    }
    // Whether the caller is the thread that made the worker (the frame loop), outside the worker's jobs.
    bool OnOwnerThread() const { return std::this_thread::get_id() == owner_ && !OnWorkerThread(); }
    // Jobs submitted but not yet run.
    size_t Outstanding() const;
    const std::string& Name() const { return name_; }

private:
    struct Pending {
        double due;
        uint64_t seq;
        std::function<void()> job;
    };
    void Run();
    void RunGuarded(std::function<void()>& job);
    void RunJob(std::function<void()>& job);  // on the frame loop's thread (no own thread)

    const std::string name_;
    const bool lockstep_;
    const WorkerThreads threads_;
    int inJob_ = 0;  // jobs running on the frame loop's thread (no own thread)
    const std::thread::id owner_ = std::this_thread::get_id();
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<Pending> pending_;               // not yet due
    std::deque<std::function<void()>> ready_;    // released, waiting for the thread
    std::vector<std::function<void()>> posted_;  // for the frame loop
    uint64_t nextSeq_ = 0;
    int running_ = 0;
    bool stop_ = false;
    std::thread thread_;  // last: starts once everything above is ready (none without an own thread)
};

}  // namespace bb::sdk
