/*
 * Reads the pointer or the keys anew on each DragAxis call and keeps no steering value between
 * calls. The active flag is tested first, then the input type in the settings picks the source.
 */
#include "src/gameplay/player/InputManager.h"

#include <cmath>

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/input/Input.h"
#include "src/shared/GameSettings.h"
#include "src/shared/SettingsSource.h"

namespace bb::game {

namespace {
const bool registered = TypeBuilder<InputManager>("InputManager").Op("SetActive", &InputManager::SetActive).Done();
}

void InputManager::OnCreate() {
    (void)registered;
    gameSettings = SettingsSource::Load();  // a level may tune its own copy
}

// Small drags vanish: 0.04 gives 0 and 0.26 gives 0.3. DRAG_OR_KEYS relies on this when it
// compares a drag with exactly 0.
float InputManager::Normalize01(float v) {
    // nearbyint under the default rounding mode rounds halves to even.
    return float(std::nearbyint(double(v) * 10.0) / 10.0);
}

float InputManager::Drag(const char* pointerAxis) const {
    const Input& in = EngineInput();
    // A mouse also moves without a press, so on PC its motion counts only while the button is
    // held.
    if (GameSettings::IsPC() && !in.MouseButtonHeld(0)) return 0.0f;
    return Normalize01(in.Axis(pointerAxis));
}

float InputManager::Keys(Key plus, Key plusArrow, Key minus, Key minusArrow) {
    const Input& in = EngineInput();
    // Plus is tested first, so holding both directions gives 1, not 0.
    if (in.KeyHeld(plus) || in.KeyHeld(plusArrow)) return 1.0f;
    if (in.KeyHeld(minus) || in.KeyHeld(minusArrow)) return -1.0f;
    return 0.0f;
}

float InputManager::DragAxis(Axis axis) const {
    if (!active_) return 0.0f;
    // Without settings the keys steer.
    const InputType type = gameSettings ? gameSettings->inputType : InputType::KEYBOARD;
    // A cast can put other numbers into Axis; they read 0 instead of passing as vertical.
    if (axis != Axis::Horizontal && axis != Axis::Vertical) return 0.0f;
    const bool horizontal = axis == Axis::Horizontal;
    const char* pointerAxis = horizontal ? "Mouse X" : "Mouse Y";
    const float keys =
        horizontal ? Keys(Key::D, Key::Right, Key::A, Key::Left) : Keys(Key::W, Key::Up, Key::S, Key::Down);
    switch (type) {
        case InputType::SCREENDRAG:
            return Drag(pointerAxis);
        case InputType::KEYBOARD:
            return keys;
        case InputType::DRAG_OR_KEYS: {
            // A moving drag wins; a held button over a still pointer leaves the keys in charge.
            const float drag = Drag(pointerAxis);
            return drag != 0.0f ? drag : keys;
        }
    }
    return 0.0f;
}

}  // namespace bb::game
