#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Input.h"

namespace bb {

// The input of a window: the window's event pump feeds it device events as
// they arrive, and each frame it reports what was held, where the pointer is
// and how far it moved. It knows nothing of the windowing library, so tests
// drive it with plain calls.
//
// What must stay true:
// - a button or key pressed and released between two frames is still seen
//   held for one frame, so that "pressed this frame" never misses a quick click;
// - the frame's pointer travel is the movement since the last frame in units
//   of ten points (a point is a DPI-independent pixel): 10 points read 1.0 in
//   a 60 Hz frame; +y is up. "Mouse X"/"Mouse Y" normalise it (see Input);
// - a finger on the screen is the pointer: it holds the primary button while
//   down and its movement is the pointer movement; a second finger does not
//   add its movement. Mouse events that the system makes up from touches must
//   not be fed in as well.
class WindowInput : public Input {
public:
    // Pointer positions are in pixels of the game's viewport (origin top-left);
    // pixelsPerPoint converts movement to DPI-independent points.
    void SetPixelsPerPoint(float pixelsPerPoint) { pixelsPerPoint_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f; }

    void KeyEvent(Key key, bool down);
    // button: 0 primary, 1 secondary, 2 middle; others are ignored.
    void ButtonEvent(int button, bool down, glm::vec2 position);
    // The mouse moved to position, by delta pixels.
    void MouseMoved(glm::vec2 position, glm::vec2 deltaPixels);
    // A finger went down, moved or went up at position (moved by delta
    // pixels). The first finger down is the pointer; others only keep the
    // touch going, until the pointer finger lifts and the next one that moves takes over.
    void FingerDown(int64_t finger, glm::vec2 position);
    void FingerMoved(int64_t finger, glm::vec2 position, glm::vec2 deltaPixels);
    void FingerUp(int64_t finger, glm::vec2 position);
    // Lets go of everything held (the window lost focus).
    void ReleaseAll();

protected:
    void Poll(uint64_t frame, InputFrame& out) override;

private:
    InputFrame held_;              // what is held right now
    InputFrame latched_;           // what went down since the last frame
    glm::vec2 movedPixels_{0.0f};  // +y down, as the window reports it
    float pixelsPerPoint_ = 1.0f;
    std::vector<int64_t> fingers_;  // down now, in the order they went down
    int64_t pointerFinger_ = -1;    // the finger that moves the pointer; -1 none
};

}  // namespace bb
