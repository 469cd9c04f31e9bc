#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace bb::sdk {

// One progression event as the queue keeps it.
struct QueuedEvent {
    int64_t id = 0;
    std::string status;       // "start", "complete" or "fail"
    std::string progression;  // "Level_0"
    int32_t score = 0;
    double queuedAt = 0.0;  // seconds since the Unix epoch
    std::optional<double> sentAt;
};

// An event queue file that cannot be opened or read.
class AnalyticsQueueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The analytics service's durable event queue: an SQLite database in WAL
// mode. An event is on disk once Append returns, so a crash of the game (a
// kill at any instant included) loses no event that was sent; the service's
// thread later marks what it delivered. Safe to use from several threads.
//
// Schema (user_version 1): events(id INTEGER PRIMARY KEY AUTOINCREMENT,
// status TEXT, progression TEXT, score INTEGER, queued_at REAL, sent_at REAL NULL).
class AnalyticsQueue {
public:
    static constexpr int kSchemaVersion = 1;
    // Name of the queue's file inside the profile folder.
    static constexpr const char* kFileName = "analytics.sqlite3";

    // Opens or creates the queue at path ("" keeps it in memory); throws AnalyticsQueueError.
    explicit AnalyticsQueue(const std::string& path, bool readOnly = false);
    ~AnalyticsQueue();
    AnalyticsQueue(const AnalyticsQueue&) = delete;
    AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

    // Stores one event durably and returns its id.
    int64_t Append(const std::string& status, const std::string& progression, int32_t score, double queuedAt);
    // Marks every unsent event up to this id as sent; returns how many.
    int MarkSent(int64_t upToId, double sentAt);
    // The highest id not yet sent, or 0.
    int64_t LastUnsentId();
    // Every event, in id order.
    std::vector<QueuedEvent> All();
    int64_t Count();
    int64_t UnsentCount();
    const std::string& Path() const { return path_; }

private:
    void Exec(const char* sql);
    void CheckLayout();
    int64_t ScalarInt(const char* sql);
    [[noreturn]] void Fail(const std::string& what) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace bb::sdk
