#include "engine/sdk/BackendAuth.h"

#include "engine/core/Log.h"
#include "engine/sdk/CloudBackend.h"

namespace bb::sdk {

SdkTask<BackendUser> BackendAuth::SignInAnonymouslyAsync() {
    CloudBackend& b = backend_;
    SdkTask<BackendUser> task(b.worker_);
    b.Note("sign-in");
    b.worker_.Submit(b.Due(), [this, &b, task]() mutable {
        switch (b.def_.outcome) {
            case BackendOutcome::Cancel:
                b.worker_.Post([&b] { b.Note("cancelled"); });
                task.Cancel();
                return;
            case BackendOutcome::Fail:
                b.worker_.Post([&b] { b.Note("failed"); });
                task.Fault(BackendError("network error: the sign-in request reached no backend server"),
                           "bb::sdk::BackendError");
                return;
            case BackendOutcome::Ok:
                break;
        }
        std::string note;
        BackendUser user{kAnonymousName, b.users_.LoadOrCreate(note)};
        {
            const std::lock_guard lock(mutex_);
            user_ = user;
        }
        b.worker_.Post([&b, note] {
            if (!note.empty()) EngineLog().Error("backend: " + note);
            b.Note("signed-in");
        });
        task.Complete(user);
    });
    return task;
}

std::optional<BackendUser> BackendAuth::CurrentUser() const {
    const std::lock_guard lock(mutex_);
    return user_;
}

}  // namespace bb::sdk
