#include "src/services/BackendInit.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/sdk/SdkServices.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<BackendInit>("BackendInit").Done();
}

void BackendInit::OnCreate() {
    (void)registered;
    sdk::CloudBackend& backend = sdk::Sdks().Backend();
    // Runs on the backend's thread and touches nothing but the backend.
    backend.CheckAndFixDependenciesAsync().ContinueWith(
        [&backend](const sdk::SdkTask<sdk::DependencyStatus>&) { backend.SetAnalyticsCollectionEnabled(true); });
}

}  // namespace bb::game
