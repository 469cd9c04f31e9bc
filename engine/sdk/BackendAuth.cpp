#include "engine/sdk/BackendAuth.h"

#include <exception>
#include <memory>
#include <string>

#include "engine/core/runtime/Log.h"
#include "engine/sdk/CloudBackend.h"

namespace bb::sdk {

namespace {
// The profile's side of a sign-in, done on the backend's thread ahead of the answer.
struct StoredId {
    std::string id, note;
    std::exception_ptr failure;  // rethrown by the answer, as if the answer had met it
};
}  // namespace

SdkTask<BackendUser> BackendAuth::SignInAnonymouslyAsync() {
    CloudBackend& b = backend_;
    SdkTask<BackendUser> task(b.worker_);
    b.Note("sign-in");
    // Reading the anonymous id, or storing a new one and syncing it to disk, starts at once on the
    // backend's thread; the answer, due a round trip later, runs after it there and uses it. So the
    // frame that receives the answer does not wait for the disk.
    auto stored = std::make_shared<StoredId>();
    if (b.def_.outcome == BackendOutcome::Ok)
        b.worker_.Begin([&b, stored] {
            try {
                stored->id = b.users_.LoadOrCreate(stored->note);
            } catch (...) {
                stored->failure = std::current_exception();
            }
        });
    b.worker_.Submit(b.Due(), [this, &b, task, stored]() mutable {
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
        if (stored->failure) std::rethrow_exception(stored->failure);
        const std::string note = stored->note;
        BackendUser user{kAnonymousName, stored->id};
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
