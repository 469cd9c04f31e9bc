#include "engine/ui/UiGroup.h"

#include "engine/core/ComponentType.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<UiGroup>("UiGroup").Op("SetAlpha", &UiGroup::SetAlpha).Done();
}

}  // namespace bb
