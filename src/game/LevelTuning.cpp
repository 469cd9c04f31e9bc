/*
 * Copies the shared settings record, replaces the forward speeds and hands the copy to
 * SettingsSource. Without a shared record it logs an error and changes nothing.
 */
#include "src/game/LevelTuning.h"

#include <memory>

#include "engine/core/TypeBuilder.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "src/game/GameSettings.h"
#include "src/game/SettingsSource.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<LevelTuning>("LevelTuning")
                            .Field("forwardSpeed", &LevelTuning::forwardSpeed)
                            .Field("forwardSpeedMax", &LevelTuning::forwardSpeedMax)
                            .Done();

// The tuned copy lives as long as the engine context, so every component that keeps it stays valid.
struct TunedSettings {
    std::unique_ptr<GameSettings> record;
};
}  // namespace

void LevelTuning::OnCreate() {
    (void)registered;
    const GameSettings* base = GameSettings::Default();
    if (!base) {
        EngineLog().Error("LevelTuning: no shared settings record to tune; the level runs untuned");
        return;
    }
    auto tuned = std::make_unique<GameSettings>(*base);
    // Only values above 0 replace the shared ones, so a negative speed is ignored just like 0.
    if (forwardSpeed > 0) tuned->forwardSpeed = forwardSpeed;
    if (forwardSpeedMax > 0) tuned->forwardSpeedMax = forwardSpeedMax;
    auto& keep = Ctx().Statics<TunedSettings>();
    // The override comes before the move, which deletes the record of an earlier level: by then
    // the source has already been given the new one.
    SettingsSource::Override(tuned.get());
    keep.record = std::move(tuned);
}

}  // namespace bb::game
