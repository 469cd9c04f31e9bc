#pragma once
#include <cstdint>

#include "engine/core/objects/Component.h"
#include "engine/input/Input.h"

namespace bb::game {

struct GameSettings;

// Turns the user's steering into one number per axis and frame: dragging (a
// finger, or the mouse with its primary button held on desktop) or keys,
// as the settings choose, or either of them (DRAG_OR_KEYS). Off when created; while off every axis reads 0.
// Sits on the object tagged "InputManager".
class InputManager : public Component {
public:
    enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };

    void OnCreate() override;

    bool active() const { return active_; }
    void SetActive(bool newStatus) { active_ = newStatus; }
    // The steering value of an axis for the current frame.
    float DragAxis(Axis axis) const;

    // Replaces the shared tuning record (tools and tests steer with their own).
    void UseSettings(const GameSettings* settings) { gameSettings = settings; }

    // Rounds a drag value to one decimal, halves to even.
    static float Normalize01(float v);

private:
    float Drag(const char* pointerAxis) const;
    // 1 while plus (or its arrow) is held, else -1 while minus (or its arrow) is, else 0.
    static float Keys(Key plus, Key plusArrow, Key minus, Key minusArrow);

    bool active_ = false;
    const GameSettings* gameSettings = nullptr;
};

}  // namespace bb::game
