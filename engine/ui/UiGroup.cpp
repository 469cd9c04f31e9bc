/*
 * Registers the group's fields and its SetAlpha operation for reflection, through a struct the
 * class befriends so that it can reach the private opacity.
 */
#include "engine/ui/UiGroup.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace bb {

struct UiGroupFields {
    static bool Register() {
        return TypeBuilder<UiGroup>("UiGroup")
            .Field("alpha", &UiGroup::alpha_)
            .Field("blocksClicks", &UiGroup::blocksClicks)
            .Field("interactable", &UiGroup::interactable)
            .Op("SetAlpha", &UiGroup::SetAlpha)
            .Done();
    }
};

namespace {
const bool registered = UiGroupFields::Register();
}

}  // namespace bb
