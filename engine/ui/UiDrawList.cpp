/*
 * Numbers textures from one process-wide atomic counter and looks up the context's draw list.
 */
#include "engine/ui/UiDrawList.h"

#include <atomic>

#include "engine/core/runtime/Context.h"

namespace bb {

uint32_t UiTexture::NextId() {
    static std::atomic<uint32_t> next{1};
    return next++;
}

UiDrawList& EngineUiDrawList() { return Ctx().Statics<UiDrawList>(); }

}  // namespace bb
