#pragma once
#include "engine/core/objects/Component.h"

namespace bb::game {

// Starts the analytics service. On a phone that asks the user for tracking
// permission it waits for the answer instead: the service calls one of the
// four listener operations, and each of them starts it.
class AnalyticsInit : public Component {
public:
    // The four answers the service can report; only the service calls them.
    void TrackingListenerNotDetermined();
    void TrackingListenerRestricted();
    void TrackingListenerDenied();
    void TrackingListenerAuthorized();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    int listener_ = 0;
};

}  // namespace bb::game
