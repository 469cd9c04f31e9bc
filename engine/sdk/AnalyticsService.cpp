#include "engine/sdk/AnalyticsService.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace bb::sdk {

namespace {
double WallNow() { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); }
}  // namespace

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
    OpenQueue();
    // Events left undelivered by an earlier run go out with the first delivery.
    ScheduleDelivery(EngineClock().UnscaledTime() + def_.sendInterval);
}

void AnalyticsService::OpenQueue() {
    try {
        queue_ = std::make_shared<AnalyticsQueue>(def_.queuePath);
        return;
    } catch (const AnalyticsQueueError& e) {
        if (def_.queuePath.empty()) throw;
        // A damaged queue is kept for inspection, never deleted, and a fresh one takes its place.
        const std::string aside = def_.queuePath + ".corrupt-" + std::to_string((long long)WallNow());
        std::error_code ec;
        std::filesystem::rename(def_.queuePath, aside, ec);
        std::filesystem::remove(def_.queuePath + "-wal", ec);
        std::filesystem::remove(def_.queuePath + "-shm", ec);
        EngineLog().Error(std::string("analytics: ") + e.what() + "; moved aside as " + aside);
    }
    try {
        queue_ = std::make_shared<AnalyticsQueue>(def_.queuePath);
    } catch (const AnalyticsQueueError& e) {
        EngineLog().Error(std::string("analytics: ") + e.what() + "; events of this run are kept in memory only");
        queue_ = std::make_shared<AnalyticsQueue>("");
    }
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
    try {
        queue_->Append(name, progression, score, WallNow());
        ++queued_;
    } catch (const AnalyticsQueueError& e) {
        EngineLog().Error(std::string("analytics: the ") + name + " event of " + progression +
                          " could not be queued: " + e.what());
    }
}

void AnalyticsService::ScheduleDelivery(double due) {
    std::shared_ptr<AnalyticsQueue> queue = queue_;
    worker_.Submit(due, [this, queue, due] {
        // The collector is local: delivering a batch marks it sent.
        int sent = 0;
        try {
            if (const int64_t last = queue->LastUnsentId(); last > 0) sent = queue->MarkSent(last, WallNow());
        } catch (const AnalyticsQueueError& e) {
            worker_.Post([msg = std::string("analytics: delivery failed, retried later: ") + e.what()] {
                EngineLog().Warning(msg);
            });
        }
        worker_.Post([this, sent] { delivered_ += sent; });
        ScheduleDelivery(due + def_.sendInterval);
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
