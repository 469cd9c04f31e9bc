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
// its own thread delivers them in batches, marking them sent. Its thread also
// opens the queue (creating one syncs the disk several times): the frame loop
// waits for it only when it first needs the queue, at the first event sent or
// the first delivery, and that is where a damaged or unusable queue file is
// reported, so a headless run reports it in the same frame every time.
//
// On a phone that asks for tracking permission, the user's answer reaches
// every tracking listener on the frame loop; elsewhere no listener is ever
// called.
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

    // The queue, once initialised (null before); waits for the thread to have opened it.
    AnalyticsQueue* Queue() { return TakeQueue(); }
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
    struct Opening;
    // The opened queue, waiting for the thread if it is still opening it; reports its problems once.
    AnalyticsQueue* TakeQueue();
    void ScheduleDelivery(double due, std::shared_ptr<Opening> opening);
    void TellListeners();

    const AnalyticsDef def_;
    bool initialized_ = false;
    std::optional<TrackingStatus> answerKnown_;
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
    int queued_ = 0;
    int delivered_ = 0;
    std::shared_ptr<Opening> opening_;  // from Initialize until the frame loop takes the queue
    std::shared_ptr<AnalyticsQueue> queue_;
    SdkWorker worker_;  // last: its thread stops before the rest goes
};

}  // namespace bb::sdk
