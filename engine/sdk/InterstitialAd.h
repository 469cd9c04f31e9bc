#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace bb::sdk {

class AdNetwork;

// What an ad request asks for. The default asks for nothing in particular:
// no targeting keywords, no extras.
struct AdRequest {
    std::vector<std::string> keywords;
};

// One full-screen interstitial of the ad network, for one ad unit. Loading
// goes on in the background on the network's thread and may fail; showing a
// loaded ad covers the screen until the user closes it, and the ad-closed
// notification then arrives once, on the network's thread. An object serves
// one ad: after it was closed, make a new one for the next.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    enum class State { New, Loading, Loaded, Failed, Showing, Closed };

    InterstitialAd(AdNetwork& network, std::string unitId) : network_(network), unitId_(std::move(unitId)) {}
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    const std::string& UnitId() const { return unitId_; }
    State GetState() const;
    bool IsLoaded() const { return GetState() == State::Loaded; }
    // Why the last load failed ("" when it did not).
    std::string LoadError() const;

    // Subscribes to the ad-closed notification. The handler runs on the
    // network's thread, so it must touch no scene object.
    void OnAdClosed(std::function<void()> handler);
    // Starts loading in the background; no result is returned. Only a new object loads.
    void LoadAd(const AdRequest& request);
    // Shows the ad if it has loaded; otherwise does nothing (frame loop only).
    void Show();

private:
    friend class AdNetwork;
    // The network's thread ends the load.
    void FinishLoad(bool filled, std::string error);
    // The user closed the shown ad: runs the handlers on the network's thread.
    void NotifyClosed();

    AdNetwork& network_;
    const std::string unitId_;
    mutable std::mutex mutex_;
    State state_ = State::New;
    std::string loadError_;
    std::vector<std::function<void()>> closedHandlers_;
};

}  // namespace bb::sdk
