#include "app/SdkSetup.h"

#include "engine/core/runtime/Context.h"
#include "engine/sdk/SdkServices.h"

namespace bb::app {

namespace {
std::optional<sdk::TrackingStatus> TrackingAnswer(const std::string& answer) {
    for (auto s : {sdk::TrackingStatus::NotDetermined, sdk::TrackingStatus::Restricted, sdk::TrackingStatus::Denied,
                   sdk::TrackingStatus::Authorized})
        if (answer == sdk::TrackingStatusName(s)) return s;
    return std::nullopt;
}
}  // namespace

void InstallServices(const AppOptions& o, const std::string& profileFolder, bool headless) {
    sdk::SdkOptions s;
    s.profileFolder = profileFolder;
    // A window runs the services truly alongside; a headless run waits for what is due.
    s.lockstep = headless;
    // Reproducible anonymous ids only for headless runs on a profile of their own (tests, bots):
    // a player's own profile, even played headless, gets an id nobody else has.
    if (headless && !o.profileDir.empty()) s.idSeed = o.seed;
    s.ads.fill = o.ads != "nofill";
    s.backend = o.backend == "fail"     ? sdk::BackendOutcome::Fail
                : o.backend == "cancel" ? sdk::BackendOutcome::Cancel
                                        : sdk::BackendOutcome::Ok;
    s.asksForTracking = o.platform == "phone-tracking";
    s.trackingAnswer = TrackingAnswer(o.tracking);
    sdk::InstallSdks(Ctx(), s);
}

}  // namespace bb::app
