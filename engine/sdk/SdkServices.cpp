/*
 * Builds the ad, analytics and backend services from one set of options and drives them from the
 * frame loop. Step pumps all three with the same time, then runs the calls that PostToFrameLoop
 * queued, possibly from other threads, under mutex_. Sdks looks the set up in the current context
 * and installs one with default options if the slot holds none.
 */
#include "engine/sdk/SdkServices.h"

#include <filesystem>

#include "engine/core/runtime/Clock.h"
#include "engine/core/runtime/Context.h"

namespace bb::sdk {

namespace {
AnalyticsDef AnalyticsFrom(const SdkOptions& o) {
    AnalyticsDef d;
    // An empty folder creates no directory and leaves queuePath at its AnalyticsDef default.
    if (!o.profileFolder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.profileFolder, ec);
        d.queuePath = (std::filesystem::path(o.profileFolder) / AnalyticsQueue::kFileName).string();
    }
    d.asksForTracking = o.asksForTracking;
    d.trackingAnswer = o.trackingAnswer;
    d.lockstep = o.lockstep;
    return d;
}

BackendDef BackendFrom(const SdkOptions& o) {
    BackendDef d;
    d.profileFolder = o.profileFolder;
    d.outcome = o.backend;
    d.idSeed = o.idSeed;
    d.lockstep = o.lockstep;
    return d;
}

AdNetworkDef AdsFrom(const SdkOptions& o) {
    AdNetworkDef d = o.ads;
    // The run's lockstep setting overrides the one inside o.ads, so the three services are built
    // in the same mode.
    d.lockstep = o.lockstep;
    return d;
}
}  // namespace

SdkServices::SdkServices(const SdkOptions& options)
    : options_(options),
      ads_(std::make_unique<AdNetwork>(AdsFrom(options))),
      analytics_(std::make_unique<AnalyticsService>(AnalyticsFrom(options))),
      backend_(std::make_unique<CloudBackend>(BackendFrom(options))) {}

// The services' threads stop first, so nothing posts into a queue that is gone.
SdkServices::~SdkServices() {
    backend_.reset();
    analytics_.reset();
    ads_.reset();
}

void SdkServices::Step(const Clock& clock) {
    const double now = clock.UnscaledTime();
    ads_->Pump(now);
    analytics_->Pump(now);
    backend_->Pump(now);
    for (;;) {
        std::vector<std::function<void()>> calls;
        {
            // The lock covers only the swap: a call that posts again would otherwise lock mutex_
            // twice on one thread. The outer loop runs such new calls in this same step, so a call
            // must not repost itself without end.
            const std::lock_guard lock(mutex_);
            calls.swap(posted_);
        }
        if (calls.empty()) break;
        for (auto& c : calls) c();
    }
}

void SdkServices::PostToFrameLoop(std::function<void()> call) {
    const std::lock_guard lock(mutex_);
    posted_.push_back(std::move(call));
}

SdkServices& InstallSdks(Context& ctx, const SdkOptions& options) {
    auto services = std::make_unique<SdkServices>(options);
    SdkServices& s = *services;
    ctx.Install(SystemSlot::Services, std::move(services));
    return s;
}

SdkServices& Sdks() {
    Context& ctx = Ctx();
    if (auto* s = ctx.SystemAs<SdkServices>(SystemSlot::Services)) return *s;
    return InstallSdks(ctx, SdkOptions{});
}

}  // namespace bb::sdk
