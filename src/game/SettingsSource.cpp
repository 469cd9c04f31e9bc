#include "src/game/SettingsSource.h"

#include "engine/core/Context.h"
#include "src/game/GameSettings.h"

namespace bb::game {

namespace {
struct SettingsOverride {
    const GameSettings* record = nullptr;
};
}  // namespace

const GameSettings* SettingsSource::Load() {
    if (const GameSettings* o = Ctx().Statics<SettingsOverride>().record) return o;
    return GameSettings::Default();
}

void SettingsSource::Override(const GameSettings* settings) { Ctx().Statics<SettingsOverride>().record = settings; }

}  // namespace bb::game
