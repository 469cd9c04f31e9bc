/*
 * Runs the backend's calls as delayed jobs: a call returns its task at once and queues a job on
 * the worker that ends it def_.latency seconds later. Work and notes move on only while the frame
 * loop keeps calling Pump.
 */
#include "engine/sdk/CloudBackend.h"

#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Trace.h"

namespace bb::sdk {

CloudBackend::CloudBackend(const BackendDef& def)
    : def_(def), users_(def.profileFolder, def.idSeed), worker_("backend", def.lockstep) {}

CloudBackend::~CloudBackend() = default;

double CloudBackend::Due() const { return EngineClock().UnscaledTime() + def_.latency; }

// The queued call keeps only the pointer, so op must outlive it; callers pass string literals.
void CloudBackend::Note(const char* op) {
    // Notes made on the backend's thread wait for the frame loop, which owns the trace.
    worker_.OnFrameLoop([op] {
        if (EngineTrace().Enabled()) EngineTrace().Write("backend", {{"op", op}});
    });
}

SdkTask<DependencyStatus> CloudBackend::CheckAndFixDependenciesAsync() {
    SdkTask<DependencyStatus> task(worker_);
    Note("check");
    worker_.Submit(Due(), [this, task]() mutable {
        Note("checked");
        // Fail and Cancel both complete as Unavailable: this task is never faulted or cancelled
        // here.
        task.Complete(def_.outcome == BackendOutcome::Ok ? DependencyStatus::Available : DependencyStatus::Unavailable);
    });
    return task;
}

void CloudBackend::SetAnalyticsCollectionEnabled(bool enabled) {
    collection_ = enabled;
    Note(enabled ? "collection-on" : "collection-off");
}

void CloudBackend::Pump(double now) {
    worker_.Release(now);
    worker_.RunPosted();
}

}  // namespace bb::sdk
