#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bb::sdk {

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
class SdkWorker {
public:
    SdkWorker(std::string name, bool lockstep);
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
    // Whether the caller is this worker's own thread.
    bool OnWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    // Whether the caller is the thread that made the worker (the frame loop).
    bool OnOwnerThread() const { return std::this_thread::get_id() == owner_; }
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

    const std::string name_;
    const bool lockstep_;
    const std::thread::id owner_ = std::this_thread::get_id();
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<Pending> pending_;               // not yet due
    std::deque<std::function<void()>> ready_;    // released, waiting for the thread
    std::vector<std::function<void()>> posted_;  // for the frame loop
    uint64_t nextSeq_ = 0;
    int running_ = 0;
    bool stop_ = false;
    std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace bb::sdk
