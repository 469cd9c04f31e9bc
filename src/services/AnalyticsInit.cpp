/*
 * Starts the analytics service by one of two paths. OnCreate adds a tracking listener, and OnStart
 * starts the service at once if it does not ask for permission. If it does ask, OnStart leaves the
 * start to the listener, which runs when an answer is reported.
 */
#include "src/services/AnalyticsInit.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/sdk/SdkServices.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<AnalyticsInit>("AnalyticsInit").Done();
}

void AnalyticsInit::OnCreate() {
    (void)registered;
    // The service tells its listeners on the frame loop; a destroyed component hears nothing.
    listener_ =
        sdk::Sdks().Analytics().AddTrackingListener([self = Handle<AnalyticsInit>(this)](sdk::TrackingStatus s) {
            AnalyticsInit* c = self.Get();
            if (!c) return;
            // The answer settles when analytics starts, not whether: the four operations make the
            // same Initialize call, after a refusal too. A status outside these four would start
            // nothing.
            switch (s) {
                case sdk::TrackingStatus::NotDetermined:
                    c->TrackingListenerNotDetermined();
                    break;
                case sdk::TrackingStatus::Restricted:
                    c->TrackingListenerRestricted();
                    break;
                case sdk::TrackingStatus::Denied:
                    c->TrackingListenerDenied();
                    break;
                case sdk::TrackingStatus::Authorized:
                    c->TrackingListenerAuthorized();
                    break;
            }
        });
}

void AnalyticsInit::OnStart() {
    sdk::AnalyticsService& analytics = sdk::Sdks().Analytics();
    if (!analytics.AsksForTracking()) analytics.Initialize();
}

// Uses the id that AddTrackingListener returned in OnCreate, so just this component's listener is
// removed.
void AnalyticsInit::OnDestroy() { sdk::Sdks().Analytics().RemoveTrackingListener(listener_); }

void AnalyticsInit::TrackingListenerNotDetermined() { sdk::Sdks().Analytics().Initialize(); }
void AnalyticsInit::TrackingListenerRestricted() { sdk::Sdks().Analytics().Initialize(); }
void AnalyticsInit::TrackingListenerDenied() { sdk::Sdks().Analytics().Initialize(); }
void AnalyticsInit::TrackingListenerAuthorized() { sdk::Sdks().Analytics().Initialize(); }

}  // namespace bb::game
