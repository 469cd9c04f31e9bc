#include "engine/sdk/AnalyticsService.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/Trace.h"
#include "engine/files/AsideCopy.h"

namespace bb::sdk {

namespace {
double WallNow() { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); }

std::shared_ptr<AnalyticsQueue> OpenMemoryQueue(std::vector<std::string>& problems) {
    try {
        return std::make_shared<AnalyticsQueue>("");
    } catch (const AnalyticsQueueError& e) {
        problems.push_back(std::string("analytics: ") + e.what() + "; events of this run are not queued");
        return nullptr;
    }
}

// Opens the queue at path, or, when that file is damaged, moves it aside and
// starts a fresh one; when no file can be used, the events of this run are
// kept in memory. Runs on the service's thread: what went wrong is collected
// in problems for the frame loop to report.
std::shared_ptr<AnalyticsQueue> OpenQueue(const std::string& path, std::vector<std::string>& problems) {
    try {
        return std::make_shared<AnalyticsQueue>(path);
    } catch (const AnalyticsQueueError& e) {
        if (path.empty()) {
            problems.push_back(std::string("analytics: ") + e.what() + "; events of this run are not queued");
            return nullptr;
        }
        // A damaged queue is kept for inspection, never deleted, and a fresh one takes its place.
        std::string error;
        const std::string aside = AsideCopy::Move(path, error);
        if (aside.empty()) {
            // Left where it is: a fresh queue cannot take its place, so this run keeps its events in memory.
            problems.push_back(std::string("analytics: ") + e.what() + "; could not move it aside (" + error +
                               "); events of this run are kept in memory only");
            return OpenMemoryQueue(problems);
        }
        // Its journal goes with it: a fresh queue must not replay another database's pages.
        for (const char* part : {"-wal", "-shm"}) {
            std::error_code ec;
            if (std::filesystem::exists(path + part, ec)) std::filesystem::rename(path + part, aside + part, ec);
        }
        problems.push_back(std::string("analytics: ") + e.what() + "; moved aside as " + aside);
    }
    try {
        return std::make_shared<AnalyticsQueue>(path);
    } catch (const AnalyticsQueueError& e) {
        problems.push_back(std::string("analytics: ") + e.what() + "; events of this run are kept in memory only");
    }
    return OpenMemoryQueue(problems);
}
}  // namespace

// The queue as the service's thread opened it, handed to the frame loop.
struct AnalyticsService::Opening {
    std::mutex mutex;
    std::condition_variable opened;
    bool done = false;
    std::shared_ptr<AnalyticsQueue> queue;
    std::vector<std::string> problems;

    std::shared_ptr<AnalyticsQueue> Wait(std::vector<std::string>* problemsOut = nullptr) {
        std::unique_lock lock(mutex);
        opened.wait(lock, [this] { return done; });
        if (problemsOut) problemsOut->swap(problems);
        return queue;
    }
};

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "start";
}

const char* TrackingStatusName(TrackingStatus status) {
    switch (status) {
        case TrackingStatus::NotDetermined:
            return "not-determined";
        case TrackingStatus::Restricted:
            return "restricted";
        case TrackingStatus::Denied:
            return "denied";
        case TrackingStatus::Authorized:
            return "authorized";
    }
    return "not-determined";
}

AnalyticsService::AnalyticsService(const AnalyticsDef& def) : def_(def), worker_("analytics", def.lockstep) {
    // The device reports the user's answer a moment after start, as a phone's prompt would.
    if (def_.asksForTracking && def_.trackingAnswer) {
        const TrackingStatus answer = *def_.trackingAnswer;
        worker_.Submit(EngineClock().UnscaledTime() + def_.answerLatency, [this, answer] {
            worker_.Post([this, answer] {
                answerKnown_ = answer;
                if (EngineTrace().Enabled())
                    EngineTrace().Write("analytics", {{"op", "tracking"}, {"answer", TrackingStatusName(answer)}});
                TellListeners();
            });
        });
    }
}

AnalyticsService::~AnalyticsService() = default;

void AnalyticsService::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    if (EngineTrace().Enabled()) EngineTrace().Write("analytics", {{"op", "init"}});
    // Ahead of every delivery on the thread, so a delivery always finds the queue open.
    opening_ = std::make_shared<Opening>();
    worker_.Begin([opening = opening_, path = def_.queuePath] {
        std::vector<std::string> problems;
        std::shared_ptr<AnalyticsQueue> queue;
        try {
            queue = OpenQueue(path, problems);
        } catch (const std::exception& e) {
            // Whatever happens, the frame loop must not wait for the queue forever.
            problems.push_back(std::string("analytics: cannot open the event queue: ") + e.what() +
                               "; events of this run are not queued");
        }
        {
            const std::lock_guard lock(opening->mutex);
            opening->queue = std::move(queue);
            opening->problems = std::move(problems);
            opening->done = true;
        }
        opening->opened.notify_all();
    });
    // Events left undelivered by an earlier run go out with the first delivery.
    ScheduleDelivery(EngineClock().UnscaledTime() + def_.sendInterval, opening_);
}

AnalyticsQueue* AnalyticsService::TakeQueue() {
    if (!opening_) return queue_.get();
    std::vector<std::string> problems;
    queue_ = opening_->Wait(&problems);
    opening_.reset();
    for (const std::string& p : problems) EngineLog().Error(p);
    return queue_.get();
}

void AnalyticsService::ProgressionEvent(ProgressionStatus status, const std::string& progression, int32_t score) {
    const char* name = ProgressionStatusName(status);
    if (EngineTrace().Enabled())
        EngineTrace().Write("analytics", {{"status", name}, {"name", progression}, {"score", score}});
    if (!initialized_) {
        // Normal on a phone whose user never answered the tracking prompt, so only a debug line.
        EngineLog().Debug(std::string("analytics: not initialised; the ") + name + " event of " + progression +
                          " is dropped");
        return;
    }
    // An event sent while the thread is still opening the queue waits for it: once this returns, it is on disk.
    AnalyticsQueue* queue = TakeQueue();
    if (!queue) {
        EngineLog().Error(std::string("analytics: the ") + name + " event of " + progression +
                          " could not be queued: there is no event queue");
        return;
    }
    try {
        queue->Append(name, progression, score, WallNow());
        ++queued_;
    } catch (const AnalyticsQueueError& e) {
        EngineLog().Error(std::string("analytics: the ") + name + " event of " + progression +
                          " could not be queued: " + e.what());
    }
}

void AnalyticsService::ScheduleDelivery(double due, std::shared_ptr<Opening> opening) {
    worker_.Submit(due, [this, due, opening] {
        // Opened by an earlier job of this thread: this never waits.
        const std::shared_ptr<AnalyticsQueue> queue = opening->Wait();
        // The collector is local: delivering a batch marks it sent.
        int sent = 0;
        try {
            if (queue)
                if (const int64_t last = queue->LastUnsentId(); last > 0) sent = queue->MarkSent(last, WallNow());
        } catch (const AnalyticsQueueError& e) {
            worker_.Post([msg = std::string("analytics: delivery failed, retried later: ") + e.what()] {
                EngineLog().Warning(msg);
            });
        }
        // The first delivery hands the queue to the frame loop if no event did, reporting its problems.
        worker_.Post([this, sent] {
            TakeQueue();
            delivered_ += sent;
        });
        ScheduleDelivery(due + def_.sendInterval, opening);
    });
}

int AnalyticsService::AddTrackingListener(TrackingListener listener) {
    listeners_.push_back({nextListener_, std::move(listener)});
    // A listener that comes after the answer hears it at the service's next turn.
    if (answerKnown_) worker_.Post([this] { TellListeners(); });
    return nextListener_++;
}

void AnalyticsService::RemoveTrackingListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void AnalyticsService::TellListeners() {
    if (!answerKnown_) return;
    // A listener may add or remove listeners; tell the ones there now, by id.
    std::vector<int> ids;
    for (const Listener& l : listeners_)
        if (!l.told) ids.push_back(l.id);
    for (int id : ids) {
        for (Listener& l : listeners_) {
            if (l.id != id || l.told) continue;
            l.told = true;
            TrackingListener call = l.call;
            call(*answerKnown_);
            break;
        }
    }
}

void AnalyticsService::Pump(double now) {
    worker_.Release(now);
    worker_.RunPosted();
}

}  // namespace bb::sdk
