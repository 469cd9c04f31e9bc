#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/sdk/AnonymousUserStore.h"
#include "engine/sdk/BackendAuth.h"
#include "engine/sdk/SdkTask.h"
#include "engine/sdk/SdkWorker.h"

namespace bb::sdk {

// How the backend's calls end: as they should, failing, or cancelled.
enum class BackendOutcome { Ok, Fail, Cancel };

// The status a dependency check completes with.
enum class DependencyStatus { Available, Unavailable };

// The error a failed backend call carries.
class BackendError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How the local backend behaves.
struct BackendDef {
    std::string profileFolder;  // where the anonymous id is kept; "" keeps it in memory
    BackendOutcome outcome = BackendOutcome::Ok;
    double latency = 0.4;            // seconds each call takes
    std::optional<uint64_t> idSeed;  // reproducible anonymous ids (headless runs)
    bool lockstep = true;            // see SdkWorker
};

// The cloud backend, as a local stand-in: its calls are tasks that its own
// thread ends after a latency, and their continuations run on that thread.
// The forced outcome decides how the dependency check and the sign-in end.
//
// Trace kind "backend": {"op":"check"|"checked"|"collection-on"|"collection-off"|"sign-in"|"signed-in"|"failed"|"cancelled"}.
class CloudBackend {
public:
    explicit CloudBackend(const BackendDef& def);
    ~CloudBackend();
    CloudBackend(const CloudBackend&) = delete;
    CloudBackend& operator=(const CloudBackend&) = delete;

    // Checks the backend's dependencies and fixes what it can.
    SdkTask<DependencyStatus> CheckAndFixDependenciesAsync();
    // Switches the backend's analytics collection. Any thread.
    void SetAnalyticsCollectionEnabled(bool enabled);
    bool AnalyticsCollectionEnabled() const { return collection_; }
    // The shared authentication object.
    BackendAuth& DefaultAuth() { return auth_; }
    const BackendDef& Def() const { return def_; }

    // The frame loop's turn: due calls end on the thread, their notes reach the trace.
    void Pump(double now);

private:
    friend class BackendAuth;
    void Note(const char* op);
    double Due() const;

    const BackendDef def_;
    std::atomic<bool> collection_{false};
    AnonymousUserStore users_;
    BackendAuth auth_{*this};
    SdkWorker worker_;  // last: its thread stops before the rest goes
};

}  // namespace bb::sdk
