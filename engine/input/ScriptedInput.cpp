#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace bb {

namespace {

using json = nlohmann::json;

[[noreturn]] void Fail(const std::string& source, size_t index, const std::string& what) {
    throw InputScriptError(source + ": event " + std::to_string(index) + ": " + what);
}

glm::vec2 ReadPair(const json& e, const char* field, const std::string& source, size_t index) {
    const json& v = e.at(field);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        Fail(source, index, std::string("\"") + field + "\" must be an array of two numbers");
    return {v[0].get<float>(), v[1].get<float>()};
}

bool ReadDown(const json& e, const std::string& source, size_t index) {
    if (!e.contains("down") || !e["down"].is_boolean()) Fail(source, index, "\"down\" must be true or false");
    return e["down"].get<bool>();
}

ScriptedInput::Event ReadEvent(const json& e, const std::string& source, size_t index) {
    if (!e.is_object()) Fail(source, index, "must be an object");
    ScriptedInput::Event ev;
    if (!e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<long long>() < 0)
        Fail(source, index, "\"frame\" must be a non-negative integer");
    ev.frame = e["frame"].get<uint64_t>();
    using T = ScriptedInput::Event::Type;
    static const char* kKnown[] = {"frame", "key", "down", "button", "pointer", "drag", "frames", "touch", "click"};
    for (auto it = e.begin(); it != e.end(); ++it)
        if (std::find_if(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return it.key() == k; }) ==
            std::end(kKnown))
            Fail(source, index, "unknown field \"" + it.key() + "\"");
    if (e.contains("key")) {
        if (!e["key"].is_string()) Fail(source, index, "\"key\" must be a key name");
        ev.type = T::Key;
        ev.key = KeyFromName(e["key"].get<std::string>());
        if (ev.key == Key::Count) Fail(source, index, "unknown key \"" + e["key"].get<std::string>() + "\"");
        ev.down = ReadDown(e, source, index);
    } else if (e.contains("button")) {
        if (!e["button"].is_number_integer() || e["button"].get<int>() < 0 || e["button"].get<int>() > 2)
            Fail(source, index, "\"button\" must be 0, 1 or 2");
        ev.type = T::Button;
        ev.button = e["button"].get<int>();
        ev.down = ReadDown(e, source, index);
    } else if (e.contains("pointer")) {
        ev.type = T::Pointer;
        ev.value = ReadPair(e, "pointer", source, index);
    } else if (e.contains("drag")) {
        ev.type = T::Drag;
        ev.value = ReadPair(e, "drag", source, index);
        if (e.contains("frames")) {
            if (!e["frames"].is_number_integer() || e["frames"].get<long long>() < 1)
                Fail(source, index, "\"frames\" must be a positive integer");
            ev.frames = e["frames"].get<uint64_t>();
        }
    } else if (e.contains("touch")) {
        if (!e["touch"].is_boolean()) Fail(source, index, "\"touch\" must be true or false");
        ev.type = T::Touch;
        ev.down = e["touch"].get<bool>();
    } else if (e.contains("click")) {
        ev.type = T::Click;
        ev.value = ReadPair(e, "click", source, index);
    } else {
        Fail(source, index, "needs one of \"key\", \"button\", \"pointer\", \"drag\", \"touch\", \"click\"");
    }
    return ev;
}

}  // namespace

ScriptedInput::ScriptedInput(std::vector<Event> events) {
    for (const Event& e : events) Add(e);
}

void ScriptedInput::Add(const Event& e) {
    // Keep the list sorted by frame; events of one frame stay in script order.
    auto at = std::upper_bound(events_.begin() + long(next_), events_.end(), e.frame,
                               [](uint64_t f, const Event& x) { return f < x.frame; });
    events_.insert(at, e);
}

ScriptedInput ScriptedInput::FromText(const std::string& text, const std::string& source) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& err) {
        throw InputScriptError(source + ": not valid JSON: " + err.what());
    }
    const json* list = &doc;
    if (doc.is_object()) {
        if (!doc.contains("events")) throw InputScriptError(source + ": expected an \"events\" array");
        list = &doc["events"];
    }
    if (!list->is_array()) throw InputScriptError(source + ": \"events\" must be an array");
    std::vector<Event> events;
    for (size_t i = 0; i < list->size(); ++i) events.push_back(ReadEvent((*list)[i], source, i));
    return ScriptedInput(std::move(events));
}

ScriptedInput ScriptedInput::FromFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw InputScriptError(path + ": cannot be read");
    std::stringstream buf;
    buf << in.rdbuf();
    return FromText(buf.str(), path);
}

void ScriptedInput::Poll(uint64_t frame, InputFrame& out) {
    for (int b : releaseNextFrame_) held_.buttons[size_t(b)] = false;
    releaseNextFrame_.clear();
    using T = Event::Type;
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const Event& e = events_[next_++];
        switch (e.type) {
            case T::Key: held_.keys.set(size_t(e.key), e.down); break;
            case T::Button: held_.buttons[size_t(e.button)] = e.down; break;
            case T::Pointer: held_.pointer = e.value; break;
            case T::Touch: held_.touching = e.down; break;
            case T::Drag: drags_.push_back({e.value, e.frame + e.frames}); break;
            case T::Click:
                held_.pointer = e.value;
                held_.buttons[0] = true;
                releaseNextFrame_.push_back(0);
                break;
        }
    }
    glm::vec2 delta(0.0f);
    for (const ActiveDrag& d : drags_)
        if (frame < d.until) delta += d.delta;
    std::erase_if(drags_, [frame](const ActiveDrag& d) { return frame + 1 >= d.until; });
    // Axis units (ten points each) to window pixels; the pointer's y grows downwards.
    held_.pointer += glm::vec2(delta.x, -delta.y) * 10.0f;
    out = held_;
    out.pointerDelta = delta;
}

}  // namespace bb
