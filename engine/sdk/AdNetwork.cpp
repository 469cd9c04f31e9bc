/*
 * Plays the part of an ad network with a worker thread and latencies measured in unscaled time, so
 * they keep running while an ad holds the time scale at 0. Initialisation and loads are submitted
 * with a due time, answered on the thread, and their results posted back to the frame loop;
 * without calls to Pump none of them completes. Showing is separate: Present stops the clock and
 * opens the card, Dismiss undoes both, and shown_ marks the time between.
 */
#include "engine/sdk/AdNetwork.h"

#include <algorithm>
#include <cctype>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/World.h"
#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/Trace.h"
#include "engine/sdk/InterstitialView.h"

namespace bb::sdk {

AdNetwork::AdNetwork(const AdNetworkDef& def) : def_(def), worker_("ads", def.lockstep) {}

AdNetwork::~AdNetwork() = default;

bool AdNetwork::ValidUnitId(std::string_view id) {
    if (!id.starts_with(kUnitPrefix)) return false;
    id.remove_prefix(kUnitPrefix.size());
    auto digits = [](std::string_view s) {
        // isdigit is undefined for negative values, which a plain char can have, hence the cast.
        return std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    // The length, 27 after the prefix, is tested first, so the index and the substr calls below
    // stay in range.
    return id.size() == 16 + 1 + 10 && id[16] == '/' && digits(id.substr(0, 16)) && digits(id.substr(17));
}

void AdNetwork::TraceOp(const char* op, const std::string& unit) const {
    if (EngineTrace().Enabled()) EngineTrace().Write("ad", {{"op", op}, {"unit", unit}});
}

void AdNetwork::Initialize(std::function<void(const AdInitStatus&)> onComplete) {
    TraceOp("init", "");
    const double due = EngineClock().UnscaledTime() + def_.initLatency;
    worker_.Submit(due, [this, onComplete = std::move(onComplete)] {
        AdInitStatus status{true, "house"};
        // The flag, the trace and the callback are left to the frame loop; the thread only
        // prepares the status.
        worker_.Post([this, status, onComplete] {
            initialized_ = true;
            TraceOp("ready", "");
            if (onComplete) onComplete(status);
        });
    });
}

std::shared_ptr<InterstitialAd> AdNetwork::CreateInterstitial(std::string unitId) {
    return std::make_shared<InterstitialAd>(*this, std::move(unitId));
}

void AdNetwork::StartLoad(std::shared_ptr<InterstitialAd> ad, const AdRequest& /*request*/) {
    ++stats_.requests;
    TraceOp("request", ad->UnitId());
    const double due = EngineClock().UnscaledTime() + def_.loadLatency;
    // Capturing the shared pointer keeps the ad alive until its answer is in, even if the caller
    // lets go of it.
    worker_.Submit(due, [this, ad] {
        // Decided on the network's thread, as a real fetch would be.
        std::string error;
        // The form is checked before fill, so a malformed id reports "invalid ad unit" even when
        // fill is off.
        if (!ValidUnitId(ad->UnitId()))
            error = "invalid ad unit";
        else if (!def_.fill)
            error = "no fill";
        // Runs on the thread, so the ad has its result before stats_ and the trace show it. The
        // counters are plain ints and are changed only in the posted part.
        ad->FinishLoad(error.empty(), error);
        worker_.Post([this, ad, error] {
            if (error.empty())
                ++stats_.loaded;
            else
                ++stats_.failed;
            TraceOp(error.empty() ? "loaded" : "failed", ad->UnitId());
            if (!error.empty()) EngineLog().Info("ads: no ad for " + ad->UnitId() + ": " + error);
        });
    });
}

void AdNetwork::NoteShowWithoutAd(const InterstitialAd& ad) {
    ++stats_.notReady;
    TraceOp("not-ready", ad.UnitId());
    EngineLog().Info("ads: the interstitial for " + ad.UnitId() + " is not ready; nothing is shown");
}

void AdNetwork::Present(std::shared_ptr<InterstitialAd> ad) {
    // One ad at a time: a second show while one covers the screen waits for nothing.
    if (shown_) {
        // Counted as not ready as well, though the refused ad may be loaded; the ad on screen is
        // not disturbed.
        NoteShowWithoutAd(*ad);
        return;
    }
    ++stats_.shown;
    shown_ = std::move(ad);
    TraceOp("show", shown_->UnitId());
    Clock& clock = EngineClock();
    // Saved only past the check above; a second show would otherwise store the 0 set here, and
    // closing would leave the game frozen.
    timeScaleBefore_ = clock.TimeScale();
    clock.SetTimeScale(0.0f);
    card_ = InterstitialView::Open(*this, def_.closeDelay).GetHandle();
}

bool AdNetwork::Showing() const { return shown_ != nullptr; }

SceneObject* AdNetwork::ShownCard() const { return card_.Get(); }

bool AdNetwork::CloseButtonShown() const {
    // Without a card, or with one already destroyed, the answer is false.
    const SceneObject* card = card_.Get();
    const InterstitialView* view = card ? card->GetComponent<InterstitialView>() : nullptr;
    return view && view->CloseOffered();
}

bool AdNetwork::PressClose() {
    if (!CloseButtonShown()) return false;
    Dismiss();
    return true;
}

void AdNetwork::Dismiss() {
    if (!shown_) return;
    // shown_ is emptied first, so a repeated call returns at once; the local pointer keeps the ad
    // alive for the rest.
    std::shared_ptr<InterstitialAd> ad = std::move(shown_);
    shown_.reset();
    ++stats_.closed;
    TraceOp("closed", ad->UnitId());
    if (SceneObject* card = card_.Get()) EngineWorld().Destroy(*card);
    card_.Reset();
    // Brings back the scale from before the show, replacing any set while the ad was up.
    EngineClock().SetTimeScale(timeScaleBefore_);
    // Goes through the worker, due at once, so the ad is not notified from inside this call.
    worker_.Submit(EngineClock().UnscaledTime(), [ad] { ad->NotifyClosed(); });
}

void AdNetwork::Pump(double now) {
    // Released before the posted results run, so an answer that is ready in time is delivered in
    // the same call.
    worker_.Release(now);
    worker_.RunPosted();
}

}  // namespace bb::sdk
