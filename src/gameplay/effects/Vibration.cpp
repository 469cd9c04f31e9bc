/*
 * Turns a pulse into one vibration request, reading the stored setting on every call so that
 * nothing is cached here.
 */
#include "src/gameplay/effects/Vibration.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/storage/PrefsStore.h"
#include "src/shared/PlayerSettings.h"

namespace bb::game {

namespace {
const bool registered =
    TypeBuilder<Vibration>("Vibration").Field("seconds", &Vibration::seconds).Op("Pulse", &Vibration::Pulse).Done();
}

void Vibration::Pulse() {
    (void)registered;
    // A stored value other than 0 counts as on.
    if (Prefs().Peek(PlayerSettings::kVibration).value_or(1) == 0) return;  // the player's setting
    EngineInput().Vibrate(seconds);
}

}  // namespace bb::game
