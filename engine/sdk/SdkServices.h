#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/runtime/Systems.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/AnalyticsService.h"
#include "engine/sdk/CloudBackend.h"

namespace bb {
class Context;
}

namespace bb::sdk {

// The outside services of a run, and how they behave.
struct SdkOptions {
    std::string profileFolder;  // "" keeps everything in memory
    bool lockstep = true;       // completions land in reproducible frames (headless runs)
    AdNetworkDef ads;
    BackendOutcome backend = BackendOutcome::Ok;
    bool asksForTracking = false;
    std::optional<TrackingStatus> trackingAnswer;
    std::optional<uint64_t> idSeed;
};

// The local stand-ins of the outside services (ad network, analytics,
// backend), each with its own thread, driven from the Services slot of the
// frame: due background work is released there and what it finished reaches
// the game there, right after input. Game code that hears a notification on
// a service's thread moves it to the frame loop with PostToFrameLoop.
class SdkServices : public FrameSystem {
public:
    explicit SdkServices(const SdkOptions& options);
    ~SdkServices() override;

    void Step(const Clock& clock) override;

    AdNetwork& Ads() { return *ads_; }
    AnalyticsService& Analytics() { return *analytics_; }
    CloudBackend& Backend() { return *backend_; }
    const SdkOptions& Options() const { return options_; }

    // Queues a call for the frame loop's next Services step. Any thread.
    void PostToFrameLoop(std::function<void()> call);

private:
    const SdkOptions options_;
    std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
    std::unique_ptr<AdNetwork> ads_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<CloudBackend> backend_;
};

// Installs the services into the context's Services slot.
SdkServices& InstallSdks(Context& ctx, const SdkOptions& options);
// The services of the current context; in-memory defaults are installed when there are none.
SdkServices& Sdks();

}  // namespace bb::sdk
