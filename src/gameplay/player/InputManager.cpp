#include "src/gameplay/player/InputManager.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "src/game/GameSettings.h"
#include "src/game/SettingsSource.h"

namespace bb::game {

namespace {
const bool registered =
    TypeBuilder<InputManager>("InputManager").Op("SetActive", &InputManager::SetActive).Done();
}

void InputManager::OnCreate() {
    (void)registered;
    gameSettings = SettingsSource::Load();  // a level may tune its own copy
}

float InputManager::Normalize01(float v) {
    // nearbyint under the default rounding mode rounds halves to even.
    return float(std::nearbyint(double(v) * 10.0) / 10.0);
}

float InputManager::Drag(const char* pointerAxis) const {
    const Input& in = EngineInput();
    if (GameSettings::IsPC() && !in.MouseButtonHeld(0)) return 0.0f;
    return Normalize01(in.Axis(pointerAxis));
}

float InputManager::DragAxis(Axis axis) const {
    if (!active_) return 0.0f;
    const InputType type = gameSettings ? gameSettings->inputType : InputType::KEYBOARD;
    const Input& in = EngineInput();
    if (axis == Axis::Horizontal) {
        if (type == InputType::SCREENDRAG) return Drag("Mouse X");
        if (type == InputType::KEYBOARD) {
            if (in.KeyHeld(Key::D) || in.KeyHeld(Key::Right)) return 1.0f;
            if (in.KeyHeld(Key::A) || in.KeyHeld(Key::Left)) return -1.0f;
            return 0.0f;
        }
    } else if (axis == Axis::Vertical) {
        if (type == InputType::SCREENDRAG) return Drag("Mouse Y");
        if (type == InputType::KEYBOARD) {
            if (in.KeyHeld(Key::W) || in.KeyHeld(Key::Up)) return 1.0f;
            if (in.KeyHeld(Key::S) || in.KeyHeld(Key::Down)) return -1.0f;
            return 0.0f;
        }
    }
    return 0.0f;
}

}  // namespace bb::game
