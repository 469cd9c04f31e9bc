/*
 * Applies the layer pairs of LevelBuilder::ConfigureLayers as soon as the component is created,
 * keeping no state of its own.
 */
#include "src/game/PlayLayerMatrix.h"

#include "engine/core/TypeBuilder.h"
#include "src/game/LevelBuilder.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<PlayLayerMatrix>("PlayLayerMatrix").Done();
}

void PlayLayerMatrix::OnCreate() {
    (void)registered;
    LevelBuilder::ConfigureLayers();
}

}  // namespace bb::game
