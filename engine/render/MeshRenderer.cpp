#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentType.h"
#include "engine/render/SkinnedMesh.h"

namespace bb {

namespace {
const bool registered = TypeBuilder<MeshRenderer>("MeshRenderer").Ref(&MeshRenderer::shapeSource).Done();
}  // namespace

}  // namespace bb
