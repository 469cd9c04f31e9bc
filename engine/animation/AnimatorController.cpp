/*
 * Turns a controller's JSON into the shared, read-only form that animators play, and keeps each
 * loaded one for its context. Load looks in the cache, parses the file on a miss and hands the
 * document to FromJson, which drives a Reader over it. The Reader goes in a fixed order, because
 * later parts refer to earlier ones: parameters, then clips, then layers, whose states name clips
 * and whose transitions name states and parameters. Names become indices on the way. The first
 * problem found throws and abandons the half-built controller.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/content/ContentRoot.h"
#include "engine/content/JsonReader.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/runtime/Context.h"

namespace bb {

using nlohmann::json;

// Linear search, first match wins. Layers calls this before adding each state to keep names
// unique, so there is at most one match in a controller read from JSON.
int AnimatorLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return int(i);
    return -1;
}

// The index found also selects the matching entry in parameterDefaults, as the Reader fills both
// lists together.
int AnimatorController::FindParameter(std::string_view parameter) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i] == parameter) return int(i);
    return -1;
}

namespace {

// Bounds of authored numbers: wide enough for any real clip, narrow enough
// that time and angles stay finite however long a character plays.
constexpr double kMinClipLength = 0.001, kMaxClipLength = 3600;
constexpr double kMaxSpeed = 1000;
constexpr double kMaxDegrees = 1e5, kMaxOffset = 1e4;

// An empty field stands for the document itself, so "layers" at the top stays "layers", while
// "clips.run" and "length" give "clips.run.length".
std::string Join(const std::string& field, const char* key) { return field.empty() ? key : field + "." + key; }

// Reads one document, keeping the path of the field being read for messages.
// Every problem is a FieldError; FromJson adds the file.
class Reader {
public:
    // Fills the controller in place and keeps only a reference, so the controller must outlive the
    // reader.
    explicit Reader(AnimatorController& c) : c_(c) {}

    // Being noreturn, it lets callers use a value straight after the check, and lets Arg end
    // without a return.
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const { JsonReader::Fail(field, what); }

    // Returns a reference into obj, not a copy, so it is good only as long as the document is.
    const json& Need(const json& obj, const char* key, const std::string& field) const {
        const json* v = JsonReader::Find(obj, key);
        if (!v) Fail(Join(field, key), "missing");
        return *v;
    }

    // The default range is that of a float, so a larger double is out of range and not narrowed to
    // infinity.
    float Number(const json& v, const std::string& field, double min = -double(FLT_MAX),
                 double max = double(FLT_MAX)) const {
        return JsonReader::Float(v, field, min, max);
    }

    // The range applies only to a value that is present; the fallback is returned as it is.
    float NumberOr(const json& obj, const char* key, float fallback, const std::string& field,
                   double min = -double(FLT_MAX), double max = double(FLT_MAX)) const {
        const json* v = JsonReader::Find(obj, key);
        return v ? Number(*v, Join(field, key), min, max) : fallback;
    }

    void Parameters(const json& doc) {
        if (!doc.contains("parameters")) return;
        const json& p = doc.at("parameters");
        if (!p.is_object()) Fail("parameters", "expected an object of name: default value");
        // The JSON library walks an object in key order, so parameter indices follow the sorted
        // names, not the order in the file.
        for (auto it = p.begin(); it != p.end(); ++it) {
            if (!it.value().is_boolean()) Fail("parameters." + it.key(), "expected true or false");
            c_.parameters.push_back(it.key());
            c_.parameterDefaults.push_back(it.value().get<bool>());
        }
    }

    // Gives a joint its index at first mention and the same one afterwards. Joints are only ever
    // appended, so indices already stored in tracks stay right while later clips add more.
    int Joint(const std::string& jointName) {
        auto it = std::find(c_.joints.begin(), c_.joints.end(), jointName);
        if (it != c_.joints.end()) return int(it - c_.joints.begin());
        c_.joints.push_back(jointName);
        return int(c_.joints.size() - 1);
    }

    // [[t, x, y, z], ...] in ascending time within the clip.
    void Keys(const json& keys, float length, double limit, const std::string& field, std::vector<float>& times,
              std::vector<glm::vec3>& values) const {
        if (!keys.is_array() || keys.empty()) Fail(field, "expected a list of [time, x, y, z] keys");
        for (size_t i = 0; i < keys.size(); ++i) {
            // A key's field path is spelt out only for a message: a controller holds hundreds of keys.
            const auto f = [&](const char* part = "") { return field + "[" + std::to_string(i) + "]" + part; };
            const json& k = keys[i];
            if (!k.is_array() || k.size() != 4) Fail(f(), "expected [time, x, y, z]");
            const auto number = [&](size_t n, double min, double max) {
                // The common case: a finite number in range is returned without building a field
                // path. Anything else falls through to Number below.
                if (const json& v = k[n]; v.is_number())
                    if (const double d = v.get<double>(); std::isfinite(d) && d >= min && d <= max) return float(d);
                static const char* const kParts[] = {"[0]", "[1]", "[2]", "[3]"};
                return Number(k[n], f(kParts[n]), min, max);  // says what is wrong with it
            };
            const float t = number(0, 0, kMaxClipLength);
            // The small slack lets a key at the very end survive rounding: in a clip of length
            // 0.7, a key at 0.70005 passes and one at 0.701 fails.
            if (t < 0 || t > length + 1e-4f) Fail(f(), "time " + std::to_string(t) + " lies outside the clip");
            // Only a step back is refused; two keys may share a time.
            if (!times.empty() && t < times.back()) Fail(f(), "keys must be in ascending time");
            times.push_back(t);
            values.emplace_back(number(1, -limit, limit), number(2, -limit, limit), number(3, -limit, limit));
        }
    }

    void Track(AnimationClip& clip, const std::string& jointName, const json& t, const std::string& field) {
        if (!t.is_object()) Fail(field, "expected an object with rotation and/or offset keys");
        JointTrack track;
        // Registered before the keys are read, as the offset branch below needs the index.
        track.joint = Joint(jointName);
        if (t.contains("rotation")) {
            std::vector<glm::vec3> degrees;
            Keys(t.at("rotation"), clip.length, kMaxDegrees, field + ".rotation", track.rotationTimes, degrees);
            // One rotation for each key, so rotations and rotationTimes stay in step index by
            // index.
            for (const glm::vec3& d : degrees) track.rotations.push_back(QuatFromEuler(d));
        }
        if (t.contains("offset")) {
            Keys(t.at("offset"), clip.length, kMaxOffset, field + ".offset", track.offsetTimes, track.offsets);
            // Keeps offsetJoints sorted and free of duplicates across all clips. With {1, 4}
            // stored, joint 3 finds the place of 4 and gives {1, 3, 4}; joint 4 finds itself and
            // adds nothing.
            const auto at = std::lower_bound(c_.offsetJoints.begin(), c_.offsetJoints.end(), uint32_t(track.joint));
            if (at == c_.offsetJoints.end() || *at != uint32_t(track.joint))
                c_.offsetJoints.insert(at, uint32_t(track.joint));
        }
        // Keys refuses an empty list, so this is reached only when both "rotation" and "offset"
        // are absent.
        if (track.rotations.empty() && track.offsets.empty()) Fail(field, "has neither rotation nor offset keys");
        clip.tracks.push_back(std::move(track));
    }

    OpArg Arg(const json& a, const std::string& field) const {
        if (a.is_boolean()) return a.get<bool>();
        // Must come before the general number test, which integers also pass: 1 is read as an
        // integer, 1.0 as a float.
        if (a.is_number_integer()) return JsonReader::Int(a, field);
        if (a.is_number()) return Number(a, field);
        if (a.is_string()) return a.get<std::string>();
        // An explicit null gives the same default argument as leaving "arg" out.
        if (a.is_null()) return {};
        Fail(field, "expected a bool, number or string");
    }

    void Events(AnimationClip& clip, const json& events, const std::string& field) const {
        if (!events.is_array()) Fail(field, "expected a list");
        for (size_t i = 0; i < events.size(); ++i) {
            const std::string f = field + "[" + std::to_string(i) + "]";
            ClipEvent e;
            e.time = Number(Need(events[i], "time", f), f + ".time");
            if (e.time < 0 || e.time > 1) Fail(f + ".time", "expected a normalised time from 0 to 1");
            const json& fn = Need(events[i], "function", f);
            if (!fn.is_string() || fn.get<std::string>().empty()) Fail(f + ".function", "expected an operation name");
            e.function = fn.get<std::string>();
            if (events[i].contains("arg")) e.arg = Arg(events[i].at("arg"), f + ".arg");
            clip.events.push_back(std::move(e));
        }
        // Puts events in time order whatever their order in the file. Being stable, it keeps those
        // at one time as authored: A at 0.5, B at 0.2, C at 0.5 become B, A, C.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }

    void Clips(const json& doc, std::map<std::string, int>& byName) {
        if (!doc.contains("clips")) return;
        const json& clips = doc.at("clips");
        if (!clips.is_object()) Fail("clips", "expected an object of name: clip");
        for (auto it = clips.begin(); it != clips.end(); ++it) {
            const std::string field = "clips." + it.key();
            const json& cj = it.value();
            AnimationClip clip;
            clip.name = it.key();
            // Read before the tracks, since their key times are checked against it.
            clip.length = Number(Need(cj, "length", field), field + ".length", kMinClipLength, kMaxClipLength);
            if (cj.contains("loop")) {
                if (!cj.at("loop").is_boolean()) Fail(field + ".loop", "expected true or false");
                clip.loop = cj.at("loop").get<bool>();
            }
            if (cj.contains("tracks")) {
                const json& tracks = cj.at("tracks");
                if (!tracks.is_object()) Fail(field + ".tracks", "expected an object of joint: keys");
                for (auto t = tracks.begin(); t != tracks.end(); ++t)
                    Track(clip, t.key(), t.value(), field + ".tracks." + t.key());
            }
            if (cj.contains("events")) Events(clip, cj.at("events"), field + ".events");
            // Needs the tracks and events complete, so it comes after both; FromJson later reads
            // the clip's keyedRotations.
            clip.Compile();
            // The size before the push is the index the clip is about to get. This has to precede
            // the move, which may empty clip.name.
            byName[clip.name] = int(c_.clips.size());
            c_.clips.push_back(std::move(clip));
        }
    }

    int StateRef(const AnimatorLayer& layer, const json& v, const std::string& field) const {
        if (!v.is_string()) Fail(field, "expected a state name");
        // Searches only the states already in the layer, so Layers must read all of them before
        // resolving any reference.
        const int s = layer.FindState(v.get<std::string>());
        if (s < 0) Fail(field, "no state \"" + v.get<std::string>() + "\" in layer \"" + layer.name + "\"");
        return s;
    }

    void Transitions(AnimatorLayer& layer, const json& list, const std::string& field) const {
        if (!list.is_array()) Fail(field, "expected a list");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string f = field + "[" + std::to_string(i) + "]";
            const json& tj = list[i];
            AnimatorTransition t;
            const json& from = Need(tj, "from", f);
            // In "from", "*" always means any state. In "to" it has no special meaning and is
            // looked up like any other name.
            t.from = from.is_string() && from.get<std::string>() == "*" ? -1 : StateRef(layer, from, f + ".from");
            t.to = StateRef(layer, Need(tj, "to", f), f + ".to");
            // A negative duration becomes 0, a switch without a fade, rather than an error.
            t.duration = std::max(0.0f, NumberOr(tj, "duration", 0.1f, f));
            t.exitTime = NumberOr(tj, "exitTime", -1.0f, f);
            if (tj.contains("when")) {
                const json& when = tj.at("when");
                if (!when.is_object()) Fail(f + ".when", "expected an object of parameter: value");
                for (auto it = when.begin(); it != when.end(); ++it) {
                    // Parameters must already have been read, or every condition would fail here.
                    const int p = c_.FindParameter(it.key());
                    if (p < 0) Fail(f + ".when." + it.key(), "no such parameter");
                    if (!it.value().is_boolean()) Fail(f + ".when." + it.key(), "expected true or false");
                    t.conditions.push_back({p, it.value().get<bool>()});
                }
            }
            // With neither, nothing would hold the transition back. An empty "when" counts as no
            // condition, but an exit time of 0 is enough, as only negative values mean none.
            if (t.conditions.empty() && t.exitTime < 0) Fail(f, "needs a condition or an exit time");
            layer.transitions.push_back(std::move(t));
        }
    }

    void Layers(const json& doc, const std::map<std::string, int>& clips) {
        const json& layers = Need(doc, "layers", "");
        if (!layers.is_array() || layers.empty()) Fail("layers", "expected a list of at least one layer");
        for (size_t i = 0; i < layers.size(); ++i) {
            const std::string f = "layers[" + std::to_string(i) + "]";
            const json& lj = layers[i];
            AnimatorLayer layer;
            // The name only labels the layer, so a missing or non-string one is replaced, the
            // second layer becoming "Layer 1", and is no error.
            layer.name = lj.contains("name") && lj.at("name").is_string() ? lj.at("name").get<std::string>()
                                                                          : "Layer " + std::to_string(i);
            // Without a weight the first layer shows fully and those above start hidden. Values
            // outside 0 to 1 are clamped, so 1.5 becomes 1.
            layer.weight = std::clamp(NumberOr(lj, "weight", i == 0 ? 1.0f : 0.0f, f), 0.0f, 1.0f);
            const json& states = Need(lj, "states", f);
            if (!states.is_array() || states.empty()) Fail(f + ".states", "expected a list of at least one state");
            for (size_t s = 0; s < states.size(); ++s) {
                const std::string sf = f + ".states[" + std::to_string(s) + "]";
                AnimatorState st;
                const json& n = Need(states[s], "name", sf);
                if (!n.is_string()) Fail(sf + ".name", "expected a string");
                st.name = n.get<std::string>();
                // Transitions and the default refer to states by name, and a second state of the
                // same name could never be found.
                if (layer.FindState(st.name) >= 0) Fail(sf + ".name", "state \"" + st.name + "\" appears twice");
                // A missing or null clip leaves st.clip at -1, a state that plays nothing.
                if (states[s].contains("clip") && !states[s].at("clip").is_null()) {
                    const json& cn = states[s].at("clip");
                    // A value that is not a string takes the same path as an unknown name, so both
                    // report "no such clip".
                    auto it = cn.is_string() ? clips.find(cn.get<std::string>()) : clips.end();
                    if (it == clips.end()) Fail(sf + ".clip", "no such clip");
                    st.clip = it->second;
                }
                // The range includes zero and negative speeds.
                st.speed = NumberOr(states[s], "speed", 1.0f, sf, -kMaxSpeed, kMaxSpeed);
                layer.states.push_back(std::move(st));
            }
            // Default and transitions are resolved only now that the layer's states are complete.
            // Without "default" the layer starts in its first state.
            layer.defaultState = lj.contains("default") ? StateRef(layer, lj.at("default"), f + ".default") : 0;
            if (lj.contains("transitions")) Transitions(layer, lj.at("transitions"), f + ".transitions");
            c_.layers.push_back(std::move(layer));
        }
    }

private:
    AnimatorController& c_;
};

struct ControllerCache {
    // Holds strong references, so a controller stays loaded even when no animator plays it, until
    // the cache itself goes.
    std::map<std::string, std::shared_ptr<const AnimatorController>> loaded;
};

}  // namespace

// The controller is changed only in here; callers get it as const and can share it.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const json& doc, const std::string& sourceName) {
    auto c = std::make_shared<AnimatorController>();
    c->name = sourceName;
    Reader r(*c);
    try {
        if (!doc.is_object()) r.Fail("(document)", "expected an object, got " + JsonReader::Shown(doc));
        r.Parameters(doc);
        std::map<std::string, int> clips;
        r.Clips(doc, clips);
        r.Layers(doc, clips);
        // Waits until every clip is read, because a later clip may still add joints. With joints 0
        // to 3 and a clip whose keyedRotations hold 0 and 2, its unkeyedJoints become 1 and 3, in
        // ascending order.
        for (AnimationClip& clip : c->clips) {
            std::vector<bool> keyed(c->joints.size(), false);
            for (const AnimationClip::Keyed& k : clip.keyedRotations) keyed[k.joint] = true;
            for (uint32_t j = 0; j < keyed.size(); ++j)
                if (!keyed[j]) clip.unkeyedJoints.push_back(j);
        }
    } catch (const FieldError& e) {
        // The reader's errors know only the field; the source name is added here.
        throw AnimationContentError(sourceName, "", e);
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& contentPath) {
    auto& cache = Ctx().Statics<ControllerCache>().loaded;
    // Looked up by the path as passed in, before the content root and the ending are added.
    if (auto it = cache.find(contentPath); it != cache.end()) return it->second;
    std::string file = ContentRoot() + "/" + contentPath;
    // The length test comes first because size() - 5 would wrap around on a shorter string.
    // "animation/player" gains ".json", and a path that already ends so is left alone.
    if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) file += ".json";
    json doc;
    try {
        doc = JsonReader::ParseFile(file);
    } catch (const ContentError& e) {
        // Rethrown as the animation type, so a file that cannot be parsed and one with a bad field
        // reach the caller as the same exception.
        throw AnimationContentError(e.what());
    }
    auto made = FromJson(doc, file);
    // Reached only on success: a file that failed is not remembered, and the next call reads it
    // again.
    cache[contentPath] = made;
    return made;
}

}  // namespace bb
