#include "engine/sdk/SdkWorker.h"

#include <algorithm>
#include <exception>

#include "engine/core/runtime/Clock.h"
#include "engine/core/runtime/Log.h"

namespace bb::sdk {

SdkWorker::SdkWorker(std::string name, bool lockstep, WorkerThreads threads)
    : name_(std::move(name)), lockstep_(lockstep), threads_(threads) {
    if (threads_ == WorkerThreads::Own) thread_ = std::thread([this] { Run(); });
}

SdkWorker::~SdkWorker() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SdkWorker::Submit(double due, std::function<void()> job) {
    const std::lock_guard lock(mutex_);
    pending_.push_back({due, nextSeq_++, std::move(job)});
}

void SdkWorker::Release(double now) {
    std::unique_lock lock(mutex_);
    // Due jobs go in due order, and in submission order among equals.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now + kTimeSlack) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    if (due.empty()) return;
    if (threads_ == WorkerThreads::FrameLoop) {
        // No thread: the jobs run here, now, as a lockstep release would have waited for them.
        lock.unlock();
        for (Pending& p : due) RunJob(p.job);
        return;
    }
    for (Pending& p : due) ready_.push_back(std::move(p.job));
    wake_.notify_one();
    // The thread runs its jobs in order, so this waits for a begun job ahead of them too.
    if (lockstep_) idle_.wait(lock, [this] { return ready_.empty() && running_ == 0; });
}

void SdkWorker::Begin(std::function<void()> job) {
    if (threads_ == WorkerThreads::FrameLoop) {
        RunJob(job);
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        ready_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void SdkWorker::Post(std::function<void()> call) {
    const std::lock_guard lock(mutex_);
    posted_.push_back(std::move(call));
}

void SdkWorker::RunPosted() {
    for (;;) {
        std::vector<std::function<void()>> calls;
        {
            const std::lock_guard lock(mutex_);
            calls.swap(posted_);
        }
        if (calls.empty()) return;
        for (auto& c : calls) c();
    }
}

void SdkWorker::OnFrameLoop(std::function<void()> call) {
    if (OnOwnerThread())
        call();
    else
        Post(std::move(call));
}

size_t SdkWorker::Outstanding() const {
    const std::lock_guard lock(mutex_);
    return pending_.size() + ready_.size() + size_t(running_ + inJob_);
}

void SdkWorker::RunGuarded(std::function<void()>& job) {
    try {
        job();
    } catch (const std::exception& e) {
        // A service's fault must not end its thread; the frame loop reports it.
        Post([msg = name_ + ": background job failed: " + e.what()] { EngineLog().Error(msg); });
    }
}

void SdkWorker::RunJob(std::function<void()>& job) {
    // What the job logs reaches the game when a thread's lines would: after the Services step.
    const Log::OffLoop offLoop(EngineLog());
    ++inJob_;
    RunGuarded(job);
    --inJob_;
}

void SdkWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !ready_.empty(); });
        if (stop_) return;
        std::function<void()> job = std::move(ready_.front());
        ready_.pop_front();
        ++running_;
        lock.unlock();
        RunGuarded(job);
        lock.lock();
        --running_;
        if (ready_.empty() && running_ == 0) idle_.notify_all();
    }
}

}  // namespace bb::sdk
