#include "src/services/BackendSignIn.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/runtime/Log.h"
#include "engine/sdk/SdkServices.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<BackendSignIn>("BackendSignIn").Done();
}

void BackendSignIn::OnStart() {
    (void)registered;
    StartRoutine(SignIn());
}

Routine BackendSignIn::SignIn() {
    // The continuation runs on the backend's thread: it reaches the log it was given, nothing else.
    // Its steps say nothing a player needs: they are debug lines (--log-level debug shows them); failures are errors.
    Log& log = EngineLog();
    log.Debug("Korvane auth before started");
    co_await WaitSeconds{2.0f};
    log.Debug("Korvane auth after started");
    sdk::BackendAuth& auth = sdk::Sdks().Backend().DefaultAuth();
    log.Debug("Korvane auth started");
    auth.SignInAnonymouslyAsync().ContinueWith([&log](const sdk::SdkTask<sdk::BackendUser>& task) {
        if (task.IsCanceled()) {
            log.Error("GuestLoginTask was canceled.");
            return;
        }
        if (task.IsFaulted()) {
            log.Error("GuestLoginTask encountered an error: " + task.ExceptionText());
            return;
        }
        const sdk::BackendUser user = task.Result();
        log.Debug("User signed in successfully: " + user.displayName + " (" + user.userId + ")");
    });
    log.Debug("Korvane auth finished");
}

}  // namespace bb::game
