/*
 * Turns window events into per-frame input by keeping two states: what is held now and what went
 * down since the last poll. Events update both as they arrive. Poll merges them into the frame,
 * then empties the second state and the collected travel, so each movement is reported once.
 * Fingers feed the same primary button and pointer as the mouse.
 */
#include "engine/input/WindowInput.h"

#include <algorithm>

namespace bb {

void WindowInput::KeyEvent(Key key, bool down) {
    if (key >= Key::Count) return;
    held_.keys.set(size_t(key), down);
    if (down) latched_.keys.set(size_t(key));
}

void WindowInput::ButtonEvent(int button, bool down, glm::vec2 position) {
    // The position is taken even when the button itself is ignored below.
    held_.pointer = position;
    if (button < 0 || button >= 3) return;
    // Travel before a press, with nothing held, was a hover: the drag that
    // the press begins starts here. Otherwise moving to a button and
    // clicking it within one frame reads as a long drag.
    if (down && !held_.buttons[0] && !held_.buttons[1] && !held_.buttons[2]) movedPixels_ = glm::vec2(0.0f);
    held_.buttons[size_t(button)] = down;
    if (down) latched_.buttons[size_t(button)] = true;
}

void WindowInput::MouseMoved(glm::vec2 position, glm::vec2 deltaPixels) {
    held_.pointer = position;
    movedPixels_ += deltaPixels;
}

void WindowInput::FingerDown(int64_t finger, glm::vec2 position) {
    fingers_.push_back(finger);
    held_.touching = true;
    latched_.touching = true;
    if (pointerFinger_ < 0) {
        pointerFinger_ = finger;
        ButtonEvent(0, true, position);
    }
}

void WindowInput::FingerMoved(int64_t finger, glm::vec2 position, glm::vec2 deltaPixels) {
    // Once the pointer finger has lifted, the first remaining finger to move takes over, and this
    // event's travel already counts. A finger not on record as down cannot take over.
    if (pointerFinger_ < 0 && std::find(fingers_.begin(), fingers_.end(), finger) != fingers_.end())
        pointerFinger_ = finger;
    if (finger != pointerFinger_) return;
    held_.pointer = position;
    movedPixels_ += deltaPixels;
}

void WindowInput::FingerUp(int64_t finger, glm::vec2 position) {
    std::erase(fingers_, finger);
    if (finger == pointerFinger_) pointerFinger_ = -1;
    if (!fingers_.empty()) return;  // another finger still holds the touch
    held_.touching = false;
    ButtonEvent(0, false, position);
}

void WindowInput::ReleaseAll() {
    // The pointer position survives the reset; presses not yet polled are dropped with the rest.
    const glm::vec2 pointer = held_.pointer;
    held_ = InputFrame{};
    held_.pointer = pointer;
    latched_ = InputFrame{};
    movedPixels_ = glm::vec2(0.0f);
    fingers_.clear();
    pointerFinger_ = -1;
}

void WindowInput::Poll(uint64_t /*frame*/, InputFrame& out) {
    out = held_;
    out.keys |= latched_.keys;
    for (size_t b = 0; b < out.buttons.size(); ++b) out.buttons[b] = out.buttons[b] || latched_.buttons[b];
    out.touching = out.touching || latched_.touching;
    // With 2 pixels per point, 20 pixels right and 30 down are 10 and 15 points, reported as (1.0,
    // -1.5).
    out.pointerDelta = glm::vec2(movedPixels_.x, -movedPixels_.y) / pixelsPerPoint_ * 0.1f;
    latched_ = InputFrame{};
    movedPixels_ = glm::vec2(0.0f);
}

}  // namespace bb
