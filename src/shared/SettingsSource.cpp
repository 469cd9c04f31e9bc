/*
 * Forwards to the shared default record, so callers hold a borrowed pointer.
 */
#include "src/shared/SettingsSource.h"

#include "src/shared/GameSettings.h"

namespace bb::game {

const GameSettings* SettingsSource::Load() { return GameSettings::Default(); }

}  // namespace bb::game
