#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/objects/Handle.h"
#include "engine/sdk/InterstitialAd.h"
#include "engine/sdk/SdkWorker.h"

namespace bb {
class SceneObject;
}

namespace bb::sdk {

// How the local ad network behaves.
struct AdNetworkDef {
    bool fill = true;          // loads succeed; false answers every load with "no fill"
    double initLatency = 0.2;  // seconds until initialisation completes
    double loadLatency = 0.5;  // seconds a load takes
    float closeDelay = 3.0f;   // seconds before a shown ad offers its close button
    bool lockstep = true;      // see SdkWorker
};

// What initialisation reports to its completion callback.
struct AdInitStatus {
    bool ready = false;
    std::string adapter;  // the one ad source of this network
};

// Counts of what the network did, for summaries.
struct AdStats {
    int requests = 0, loaded = 0, failed = 0, shown = 0, closed = 0, notReady = 0;
};

// The mobile ad network, as a local stand-in: its own thread answers
// initialisation and loads after a latency; a shown interstitial is a house
// card over everything, with a close button after a short countdown, and the
// game's clock stands still under it (time scale 0) until it is closed.
//
// Ad-unit ids have the network's form: the prefix "house-pub-", a 16-digit
// publisher number, "/", a 10-digit unit number. A load for an id of another
// form fails ("invalid ad unit").
//
// Trace kind "ad": {"op":"init"|"ready"|"request"|"loaded"|"failed"|"show"|"not-ready"|"closed","unit":id}.
class AdNetwork {
public:
    static constexpr std::string_view kUnitPrefix = "house-pub-";

    explicit AdNetwork(const AdNetworkDef& def);
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // Starts the network; onComplete runs on the frame loop once it is ready.
    void Initialize(std::function<void(const AdInitStatus&)> onComplete);
    bool Initialized() const { return initialized_; }
    // A new interstitial for an ad unit (not loaded yet).
    std::shared_ptr<InterstitialAd> CreateInterstitial(std::string unitId);

    // Whether a shown ad covers the screen.
    bool Showing() const;
    // Whether the shown ad offers its close button yet.
    bool CloseButtonShown() const;
    // Presses the shown ad's close button when it is offered (bots, tests); false otherwise.
    bool PressClose();
    // The object of the shown ad's card, or null.
    SceneObject* ShownCard() const;
    const AdStats& Stats() const { return stats_; }
    const AdNetworkDef& Def() const { return def_; }

    // Whether an ad-unit id has the network's form.
    static bool ValidUnitId(std::string_view id);

    // The frame loop's turn: due answers run on the thread, their results reach the game.
    void Pump(double now);

private:
    friend class InterstitialAd;
    friend class InterstitialView;
    void StartLoad(std::shared_ptr<InterstitialAd> ad, const AdRequest& request);
    void NoteShowWithoutAd(const InterstitialAd& ad);
    void Present(std::shared_ptr<InterstitialAd> ad);
    // The user closed the shown ad.
    void Dismiss();
    void TraceOp(const char* op, const std::string& unit) const;

    const AdNetworkDef def_;
    bool initialized_ = false;
    AdStats stats_;
    std::shared_ptr<InterstitialAd> shown_;
    Handle<SceneObject> card_;
    float timeScaleBefore_ = 1.0f;
    SdkWorker worker_;  // last: its thread stops before the rest goes
};

}  // namespace bb::sdk
