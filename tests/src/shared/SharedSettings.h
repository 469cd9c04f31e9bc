#pragma once
#include <memory>

#include "engine/scene/AssetCache.h"
#include "src/shared/GameSettings.h"

namespace bb::game::testing {

// Makes a test's record the shared settings record of the current engine
// context, in the asset cache where the asset would be: every component
// created afterwards keeps it, and changes the test makes to it later are
// seen. The cache does not own it; the test keeps it alive.
inline void ShareSettings(const GameSettings& record) {
    Assets().Put<GameSettings>(GameSettings::kAssetPath,
                               std::shared_ptr<const GameSettings>(std::shared_ptr<const void>(), &record));
}

}  // namespace bb::game::testing
