/*
 * Hands callers whatever GameSettings::Default returns, with no check of its own.
 */
#include "src/game/SettingsSource.h"

#include "src/game/GameSettings.h"

namespace bb::game {

const GameSettings* SettingsSource::Load() { return GameSettings::Default(); }

}  // namespace bb::game
