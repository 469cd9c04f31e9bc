#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/AnalyticsQueue.h"
#include "engine/sdk/SdkWorker.h"

namespace bb::sdk {

// The status of a level-progression event.
enum class ProgressionStatus { Start, Complete, Fail };
// "start", "complete" or "fail".
const char* ProgressionStatusName(ProgressionStatus status);

// The answers a phone can give to the app-tracking permission request.
enum class TrackingStatus { NotDetermined, Restricted, Denied, Authorized };
// "not-determined", "restricted", "denied" or "authorized".
const char* TrackingStatusName(TrackingStatus status);

// How the local analytics service behaves.
struct AnalyticsDef {
    std::string queuePath;                         // the event queue's database; "" keeps it in memory
    bool asksForTracking = false;                  // the device is a phone with the tracking-permission prompt
    std::optional<TrackingStatus> trackingAnswer;  // what the user answered there, if anything
    double answerLatency = 0.3;                    // seconds until the answer reaches the listeners
    double sendInterval = 2.0;                     // seconds between deliveries of the queued events
    bool lockstep = true;                          // see SdkWorker
};

// The analytics service, as a local stand-in: progression events are queued
// durably in an SQLite database (AnalyticsQueue) the moment they are sent, and
// its own thread delivers them in batches, marking them sent. On a phone that
// asks for tracking permission, the user's answer reaches every tracking
// listener on the frame loop; elsewhere no listener is ever called.
//
// Trace kind "analytics": {"status","name","score"} per event sent, and
// {"op":"init"} or {"op":"tracking","answer"} for start-up.
class AnalyticsService {
public:
    using TrackingListener = std::function<void(TrackingStatus)>;

    explicit AnalyticsService(const AnalyticsDef& def);
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // Starts the service with its own configuration; later calls change nothing.
    void Initialize();
    bool Initialized() const { return initialized_; }
    // Queues an event durably. Before initialisation the event is dropped (a debug line says so).
    void ProgressionEvent(ProgressionStatus status, const std::string& progression, int32_t score);

    // Whether this device asks the user for tracking permission.
    bool AsksForTracking() const { return def_.asksForTracking; }
    // Adds a listener for the tracking answer and returns its id. Each
    // listener hears the answer once, on the frame loop, when there is one.
    int AddTrackingListener(TrackingListener listener);
    void RemoveTrackingListener(int id);

    // The queue, once initialised (null before).
    AnalyticsQueue* Queue() { return queue_.get(); }
    // Events queued by this run and delivered by this run.
    int EventsQueued() const { return queued_; }
    int EventsDelivered() const { return delivered_; }

    // The frame loop's turn: due work runs on the thread, its results reach the game.
    void Pump(double now);

private:
    struct Listener {
        int id;
        TrackingListener call;
        bool told = false;
    };
    void OpenQueue();
    void ScheduleDelivery(double due);
    void TellListeners();

    const AnalyticsDef def_;
    bool initialized_ = false;
    std::optional<TrackingStatus> answerKnown_;
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
    int queued_ = 0;
    int delivered_ = 0;
    std::shared_ptr<AnalyticsQueue> queue_;
    SdkWorker worker_;  // last: its thread stops before the rest goes
};

}  // namespace bb::sdk
