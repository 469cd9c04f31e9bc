#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/input/Input.h"

namespace bb {

// A malformed input script; the message names the file, the event and the field.
class InputScriptError : public ContentError {
public:
    using ContentError::ContentError;
};

// Input driven by a JSON timeline of events by frame, as a person would play:
//
//   {"events": [
//     {"frame": 30, "key": "D", "down": true},        keys stay held until released
//     {"frame": 90, "key": "D", "down": false},
//     {"frame": 10, "click": [270, 860]},             pointer there, primary button down for one frame
//     {"frame": 100, "button": 0, "down": true},      a mouse button held from this frame
//     {"frame": 100, "pointer": [270, 700]},          pointer position in window pixels
//     {"frame": 101, "drag": [4.0, 0], "frames": 60}, pointer travel per frame for 60 frames
//     {"frame": 200, "touch": true}                   a finger on the screen (phones)
//   ]}
//
// A drag moves the pointer too, ten pixels per unit of travel (ten points, as
// the window reports it). "Mouse X"/"Mouse Y" read the travel normalised to a
// 60 Hz frame, so at the headless default of 1/60 s they read the script's values.
class ScriptedInput : public Input {
public:
    struct Event {
        uint64_t frame = 0;
        enum class Type { Key, Button, Pointer, Drag, Touch, Click } type = Type::Key;
        Key key = Key::A;
        int button = 0;
        bool down = false;
        glm::vec2 value{0.0f};
        uint64_t frames = 1;
    };

    ScriptedInput() = default;
    explicit ScriptedInput(std::vector<Event> events);
    // Reads a script file; throws InputScriptError when it is malformed.
    static ScriptedInput FromFile(const std::string& path);
    // Reads script text; source names it in messages.
    static ScriptedInput FromText(const std::string& text, const std::string& source);

    // Adds an event (bots and tests script as they go).
    void Add(const Event& e);
    const std::vector<Event>& Events() const { return events_; }

protected:
    void Poll(uint64_t frame, InputFrame& out) override;

private:
    std::vector<Event> events_;  // sorted by frame, stable
    size_t next_ = 0;
    InputFrame held_;  // keys, buttons, pointer and touch carried between frames
    struct ActiveDrag {
        glm::vec2 delta;
        uint64_t until;
    };
    std::vector<ActiveDrag> drags_;
    std::vector<int> releaseNextFrame_;
};

}  // namespace bb
