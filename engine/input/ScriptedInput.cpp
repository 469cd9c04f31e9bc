/*
 * Plays a JSON timeline of events as if a person were at the controls. FromText and FromFile read
 * and check the whole script first, so a malformed event throws InputScriptError before anything
 * is played. The events end up in one list sorted by frame, and Poll walks it once through next_,
 * folding each due event into held_ and copying the result out. Because next_ never goes back,
 * Poll expects frame numbers that do not decrease.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/content/JsonReader.h"

namespace bb {

namespace {

using json = nlohmann::json;

// Bounds of a script's numbers: about 190 days of frames at 60 Hz, and
// pointer positions and travel far beyond any screen, so that the sums the
// input makes from them stay exact and finite.
constexpr int64_t kMaxFrame = 1'000'000'000;
constexpr double kMaxPointer = 1e6, kMaxTravel = 1e4;

// Callers check that the field exists first, since at() throws the JSON library's own exception
// for a missing one, which the handlers here do not catch.
glm::vec2 ReadPair(const json& e, const char* field, double limit) {
    const glm::vec2 v = JsonReader::Vec<2>(e.at(field), field, -limit, limit);
    return v;
}

bool ReadDown(const json& e) {
    const json* down = JsonReader::Find(e, "down");
    if (!down) JsonReader::Fail("down", "missing (true or false)");
    return JsonReader::Bool(*down, "down");
}

// The kinds are tested in a fixed order and the first one present decides: an event with both
// "key" and "click" is read as a key event.
ScriptedInput::Event ReadEvent(const json& e) {
    if (!e.is_object()) JsonReader::Fail("frame", "expected an event object, got " + JsonReader::Shown(e));
    ScriptedInput::Event ev;
    const json* frame = JsonReader::Find(e, "frame");
    if (!frame) JsonReader::Fail("frame", "missing (the frame of the event, 0 or more)");
    ev.frame = uint64_t(JsonReader::Integer(*frame, "frame", 0, kMaxFrame));
    JsonReader::OnlyKeys(e, {"frame", "key", "down", "button", "pointer", "drag", "frames", "touch", "click"});
    using T = ScriptedInput::Event::Type;
    if (e.contains("key")) {
        const std::string name = JsonReader::String(e["key"], "key");
        ev.type = T::Key;
        ev.key = KeyFromName(name);
        // Key::Count means that no key has this name. It must stop here, because Poll uses the key
        // as an index into the held keys.
        if (ev.key == Key::Count) JsonReader::Fail("key", "unknown key " + JsonReader::Shown(e["key"]));
        ev.down = ReadDown(e);
    } else if (e.contains("button")) {
        ev.type = T::Button;
        ev.button = int(JsonReader::Integer(e["button"], "button", 0, 2));
        ev.down = ReadDown(e);
    } else if (e.contains("pointer")) {
        ev.type = T::Pointer;
        ev.value = ReadPair(e, "pointer", kMaxPointer);
    } else if (e.contains("drag")) {
        ev.type = T::Drag;
        ev.value = ReadPair(e, "drag", kMaxTravel);
        // Without "frames" the default of 1 stands, so the drag lasts a single frame.
        if (e.contains("frames")) ev.frames = uint64_t(JsonReader::Integer(e["frames"], "frames", 1, kMaxFrame));
    } else if (e.contains("touch")) {
        ev.type = T::Touch;
        ev.down = JsonReader::Bool(e["touch"], "touch");
    } else if (e.contains("click")) {
        ev.type = T::Click;
        ev.value = ReadPair(e, "click", kMaxPointer);
    } else {
        JsonReader::Fail("key",
                         "an event needs one of \"key\", \"button\", \"pointer\", \"drag\", \"touch\", \"click\"");
    }
    return ev;
}

// Takes either a bare array or an object with an "events" array.
std::vector<ScriptedInput::Event> ReadScript(const json& doc, const std::string& source) {
    const json* list = &doc;
    if (doc.is_object()) {
        list = JsonReader::Find(doc, "events");
        if (!list) throw InputScriptError(source, "", FieldError("events", "missing (an array of events)"));
    }
    if (!list->is_array())
        throw InputScriptError(source, "",
                               FieldError("events", "expected an array of events, got " + JsonReader::Shown(*list)));
    std::vector<ScriptedInput::Event> events;
    events.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        try {
            events.push_back(ReadEvent((*list)[i]));
        } catch (const FieldError& e) {
            // ReadEvent knows only the field, so the position is added here. It counts from 0: the
            // third event is "event 2".
            throw InputScriptError(source, "event " + std::to_string(i), e);
        }
    }
    return events;
}

}  // namespace

// The sort must be stable: a press and a release on the same frame would otherwise be able to swap
// and leave the key held.
ScriptedInput::ScriptedInput(std::vector<Event> events) : events_(std::move(events)) {
    // One sort, not an insertion each: a long script written backwards stays quick to read.
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
}

void ScriptedInput::Add(const Event& e) {
    // Keep the list sorted by frame; events of one frame stay in script order.
    auto at = std::upper_bound(events_.begin() + long(next_), events_.end(), e.frame,
                               [](uint64_t f, const Event& x) { return f < x.frame; });
    // The search starts at next_, so played events stay where they are. An event for a frame
    // already past lands among the unplayed ones and takes effect at the next Poll.
    events_.insert(at, e);
}

ScriptedInput ScriptedInput::FromText(const std::string& text, const std::string& source) {
    try {
        return ScriptedInput(ReadScript(JsonReader::Parse(text, source), source));
    } catch (const InputScriptError&) {
        // InputScriptError is itself a ContentError, so it has to be caught first and passed on,
        // or the handler below would wrap it a second time.
        throw;
    } catch (const ContentError& e) {
        throw InputScriptError(e.what());
    }
}

ScriptedInput ScriptedInput::FromFile(const std::string& path) {
    try {
        return ScriptedInput(ReadScript(JsonReader::ParseFile(path), path));
    } catch (const InputScriptError&) {
        throw;
    } catch (const ContentError& e) {
        throw InputScriptError(e.what());
    }
}

void ScriptedInput::Poll(uint64_t frame, InputFrame& out) {
    // Releases come before this frame's events, so a click at frame 10 is down in that Poll and up
    // in the next, unless a new event presses the button again.
    for (int b : releaseNextFrame_) held_.buttons[size_t(b)] = false;
    releaseNextFrame_.clear();
    using T = Event::Type;
    // Using <= catches up on events of frames that were never polled; they apply in order, so the
    // last one wins.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const Event& e = events_[next_++];
        switch (e.type) {
            case T::Key:
                held_.keys.set(size_t(e.key), e.down);
                break;
            case T::Button:
                held_.buttons[size_t(e.button)] = e.down;
                break;
            case T::Pointer:
                held_.pointer = e.value;
                break;
            case T::Touch:
                held_.touching = e.down;
                break;
            case T::Drag:
                // The end is exclusive: a drag at frame 101 for 60 frames gets until = 161 and
                // moves on frames 101 to 160.
                drags_.push_back({e.value, e.frame + e.frames});
                break;
            case T::Click:
                held_.pointer = e.value;
                held_.buttons[0] = true;
                releaseNextFrame_.push_back(0);
                break;
        }
    }
    glm::vec2 delta(0.0f);
    // Drags that overlap add their travel together.
    for (const ActiveDrag& d : drags_)
        if (frame < d.until) delta += d.delta;
    // Drops drags whose last frame was this one: with until = 161, that happens at frame 160.
    std::erase_if(drags_, [frame](const ActiveDrag& d) { return frame + 1 >= d.until; });
    // Axis units (ten points each) to window pixels; the pointer's y grows downwards.
    held_.pointer += glm::vec2(delta.x, -delta.y) * 10.0f;
    out = held_;
    // Travel goes into out alone and not into held_, so it does not carry over to the next frame.
    out.pointerDelta = delta;
}

}  // namespace bb
