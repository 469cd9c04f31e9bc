#pragma once
#include <mutex>
#include <optional>
#include <string>

#include "engine/sdk/SdkTask.h"

namespace bb::sdk {

class CloudBackend;

// A signed-in player of the backend.
struct BackendUser {
    std::string displayName;
    std::string userId;
};

// The backend's authentication: anonymous sign-in with the id kept in the profile.
class BackendAuth {
public:
    explicit BackendAuth(CloudBackend& backend) : backend_(backend) {}
    BackendAuth(const BackendAuth&) = delete;
    BackendAuth& operator=(const BackendAuth&) = delete;

    // Signs the player in anonymously; the task ends cancelled, faulted or with the user.
    SdkTask<BackendUser> SignInAnonymouslyAsync();
    // The signed-in user, if any. Any thread.
    std::optional<BackendUser> CurrentUser() const;

    // The display name of anonymous players.
    static constexpr const char* kAnonymousName = "Guest";

private:
    CloudBackend& backend_;
    mutable std::mutex mutex_;
    std::optional<BackendUser> user_;
};

}  // namespace bb::sdk
