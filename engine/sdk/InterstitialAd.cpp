/*
 * Moves one ad from New through Loading to Loaded or Failed, and from Loaded through Showing to
 * Closed. The mutex guards the state, error and handlers between threads, and is released before
 * calls into the network or handlers.
 */
#include "engine/sdk/InterstitialAd.h"

#include "engine/sdk/AdNetwork.h"

namespace bb::sdk {

InterstitialAd::State InterstitialAd::GetState() const {
    const std::lock_guard lock(mutex_);
    return state_;
}

std::string InterstitialAd::LoadError() const {
    const std::lock_guard lock(mutex_);
    return loadError_;
}

void InterstitialAd::OnAdClosed(std::function<void()> handler) {
    const std::lock_guard lock(mutex_);
    closedHandlers_.push_back(std::move(handler));
}

void InterstitialAd::LoadAd(const AdRequest& request) {
    {
        const std::lock_guard lock(mutex_);
        if (state_ != State::New) return;
        state_ = State::Loading;
    }
    // The ad must already be owned by a shared_ptr, or shared_from_this throws.
    network_.StartLoad(shared_from_this(), request);
}

void InterstitialAd::Show() {
    if (!IsLoaded()) {
        network_.NoteShowWithoutAd(*this);
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        state_ = State::Showing;
    }
    network_.Present(shared_from_this());
}

void InterstitialAd::FinishLoad(bool filled, std::string error) {
    const std::lock_guard lock(mutex_);
    // A result arriving in any state but Loading is dropped.
    if (state_ != State::Loading) return;
    state_ = filled ? State::Loaded : State::Failed;
    loadError_ = std::move(error);
}

void InterstitialAd::NotifyClosed() {
    std::vector<std::function<void()>> handlers;
    {
        const std::lock_guard lock(mutex_);
        state_ = State::Closed;
        // Running a copy lets a handler call back into this ad without deadlocking.
        handlers = closedHandlers_;
    }
    for (auto& h : handlers) h();
}

}  // namespace bb::sdk
