#include "engine/ui/UiButton.h"

#include "engine/core/ComponentType.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<UiButton>("UiButton").Op("Click", &UiButton::Click).Done();
}

void UiButton::Click() {
    EngineTrace().Write("ui", {{"op", "pressed"}, {"object", Object().Name()}});
    onClick.Invoke();
}

}  // namespace bb
