/*
 * Registers the component and its anchor field by name during static initialization.
 */
#include "engine/render/BlobShadow.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<BlobShadow>("BlobShadow").Field("anchor", &BlobShadow::anchor).Done();
}

}  // namespace bb
