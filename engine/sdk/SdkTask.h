#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/sdk/SdkWorker.h"

namespace bb::sdk {

// How an asynchronous service call ended.
enum class TaskStatus { Running, Completed, Faulted, Cancelled };

// The pending result of an asynchronous service call. The service ends it on
// its own thread, and the continuations run there, never on the frame loop:
// they must touch no scene object. Copies share the one result.
template <class T>
class SdkTask {
public:
    using Continuation = std::function<void(const SdkTask&)>;

    // A running task whose continuations a late ContinueWith hands to worker.
    explicit SdkTask(SdkWorker& worker) : state_(std::make_shared<State>(worker)) {}

    TaskStatus Status() const {
        const std::lock_guard lock(state_->mutex);
        return state_->status;
    }
    // Ended in any way: completed, faulted or cancelled.
    bool IsCompleted() const { return Status() != TaskStatus::Running; }
    bool IsCanceled() const { return Status() == TaskStatus::Cancelled; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    // The result of a completed task; throws std::logic_error otherwise.
    T Result() const {
        const std::lock_guard lock(state_->mutex);
        if (state_->status != TaskStatus::Completed) throw std::logic_error("the task has no result");
        return *state_->result;
    }
    // The full text of a faulted task's exception ("" otherwise).
    std::string ExceptionText() const {
        const std::lock_guard lock(state_->mutex);
        return state_->errorText;
    }

    // Runs fn once the task has ended, on the service's thread. A task that
    // has already ended runs it there at the service's next turn.
    void ContinueWith(Continuation fn) {
        std::unique_lock lock(state_->mutex);
        if (state_->status == TaskStatus::Running) {
            state_->continuations.push_back(std::move(fn));
            return;
        }
        lock.unlock();
        state_->worker.Submit(0.0, [self = *this, fn = std::move(fn)] { fn(self); });
    }

    // The service's side. Each ends a running task once; later calls are ignored.
    void Complete(T value) { End(TaskStatus::Completed, std::move(value), {}); }
    void Fault(const std::exception& error, const std::string& typeName) {
        End(TaskStatus::Faulted, std::nullopt, typeName + ": " + error.what());
    }
    void Cancel() { End(TaskStatus::Cancelled, std::nullopt, {}); }

private:
    struct State {
        explicit State(SdkWorker& w) : worker(w) {}
        SdkWorker& worker;
        std::mutex mutex;
        TaskStatus status = TaskStatus::Running;
        std::optional<T> result;
        std::string errorText;
        std::vector<Continuation> continuations;
    };

    void End(TaskStatus status, std::optional<T> value, std::string errorText) {
        std::vector<Continuation> continuations;
        {
            const std::lock_guard lock(state_->mutex);
            if (state_->status != TaskStatus::Running) return;
            state_->status = status;
            state_->result = std::move(value);
            state_->errorText = std::move(errorText);
            continuations.swap(state_->continuations);
        }
        for (auto& c : continuations) c(*this);
    }

    std::shared_ptr<State> state_;
};

}  // namespace bb::sdk
