#include "src/gameplay/effects/Vibration.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/input/Input.h"

namespace bb::game {

namespace {
const bool registered =
    TypeBuilder<Vibration>("Vibration").Field("seconds", &Vibration::seconds).Op("Pulse", &Vibration::Pulse).Done();
}

void Vibration::Pulse() {
    (void)registered;
    EngineInput().Vibrate(seconds);
}

}  // namespace bb::game
