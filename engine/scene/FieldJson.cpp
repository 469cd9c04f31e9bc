/*
 * Converts reflected fields between raw memory and JSON, driven by the FieldType of each value.
 * ReadFields matches JSON keys to registered fields and hands each value to Read, which recurses
 * for arrays and records; WriteFields and Write mirror this in the other direction. References
 * pass through a ReferenceResolver on the way in and a ReferenceNamer on the way out, so no ids
 * are interpreted here. A path string grows with the recursion so that an error can name the exact
 * value, and errors leave by exception.
 */
#include "engine/scene/FieldJson.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/JsonReader.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/EventList.h"

namespace bb {

using json = nlohmann::json;

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& problem) { JsonReader::Fail(path, problem); }

std::string Shown(const json& v) { return JsonReader::Shown(v); }

float ReadFloat(const json& v, const std::string& path) { return JsonReader::Float(v, path); }
int32_t ReadInt(const json& v, const std::string& path) { return JsonReader::Int(v, path); }
std::string ReadString(const json& v, const std::string& path) { return JsonReader::String(v, path); }

// Runs a resolver call and turns its complaint into a message about the field.
template <class Fn>
SlotTable::Key Resolve(const std::string& path, Fn&& fn) {
    // A FieldError passes through with its own message; any other runtime_error is restated under
    // this field's path.
    try {
        return fn();
    } catch (const FieldError&) {
        throw;
    } catch (const std::runtime_error& e) {
        Fail(path, e.what());
    }
}

// A null pointer v means the call has no "arg" key, which is different from an explicit JSON null.
// An operation without an argument accepts both, while an object argument accepts null as an empty
// handle but must have the key.
OpArg ReadArg(const Operation& op, const json* v, ReferenceResolver& refs, const std::string& path) {
    if (op.arg == ArgKind::None) {
        if (v && !v->is_null()) Fail(path, "operation " + op.name + " takes no argument");
        return {};
    }
    if (!v) Fail(path, "operation " + op.name + " needs an argument");
    switch (op.arg) {
        case ArgKind::Bool:
            return JsonReader::Bool(*v, path);
        case ArgKind::Int:
            return ReadInt(*v, path);
        case ArgKind::Float:
            return ReadFloat(*v, path);
        case ArgKind::String:
            return ReadString(*v, path);
        case ArgKind::Object:
            if (v->is_null()) return Handle<SceneObject>();
            return Handle<SceneObject>(Resolve(path, [&] { return refs.Object(*v); }));
        case ArgKind::None:
            break;
    }
    return {};
}

// JSON null gives a list that is not present, while [] gives a present list with no calls. Write
// keeps the same distinction.
EventList ReadEvents(const json& v, ReferenceResolver& refs, const std::string& path) {
    if (v.is_null()) return {};
    if (!v.is_array()) Fail(path, "expected an event list (an array of calls), got " + Shown(v));
    std::vector<EventCall> calls;
    calls.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const json& c = v[i];
        const std::string at = path + "[" + std::to_string(i) + "]";
        if (!c.is_object()) Fail(at, "expected a call {\"target\", \"component\", \"op\", \"arg\"}, got " + Shown(c));
        // Unknown keys are refused, so a misspelt one is reported instead of being silently
        // ignored.
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "op" && it.key() != "arg")
                Fail(at, "unknown key '" + it.key() + "' in a call");
        if (!c.contains("target") || !c.contains("component") || !c.contains("op"))
            Fail(at, "a call needs \"target\", \"component\" and \"op\"");
        EventCall call;
        call.component = ReadString(c["component"], at + ".component");
        call.operation = ReadString(c["op"], at + ".op");
        // The type and operation are looked up before the target, because Carries needs the type
        // and ReadArg needs the operation's argument kind.
        const ComponentType* type = TypeRegistry::Get().FindByName(call.component);
        if (!type) Fail(at, "unknown component type '" + call.component + "'");
        const Operation* op = type->FindOperation(call.operation);
        if (!op) Fail(at, "no operation '" + call.operation + "' on " + call.component);
        // Unlike a null reference field, a null target is not turned into an empty key here; it
        // goes to the resolver like any other id.
        call.target = Handle<SceneObject>(Resolve(at + ".target", [&] { return refs.Object(c["target"]); }));
        if (!refs.Carries(c["target"], *type))
            Fail(at, "target " + Shown(c["target"]) + " has no component " + call.component);
        call.arg = ReadArg(*op, c.contains("arg") ? &c["arg"] : nullptr, refs, at + ".arg");
        calls.push_back(std::move(call));
    }
    return EventList(std::move(calls));
}

const std::vector<FieldInfo>& RecordFieldsOf(const FieldType& type, const std::string& path) {
    const auto* fields = TypeRegistry::Get().RecordFields(type.record);
    if (!fields) Fail(path, "the record type of this field is not registered");
    return *fields;
}

}  // namespace

// value must point at storage of the C++ type that type.kind stands for, since the casts below are
// unchecked. Scalars are assigned only after their reader returns, but an error inside an array or
// record leaves the parts already read in place.
void FieldJson::Read(const FieldType& type, const json& v, void* value, ReferenceResolver& refs,
                     const std::string& path) {
    switch (type.kind) {
        case FieldKind::Bool:
            *static_cast<bool*>(value) = JsonReader::Bool(v, path);
            return;
        // The field's limits are narrowed to the int32_t range before reading, so the final cast
        // cannot lose bits. With a minimum of 0 and a maximum of 1e12, the accepted range is 0 to
        // 2147483647.
        case FieldKind::Int:
            *static_cast<int32_t*>(value) =
                int32_t(JsonReader::Integer(v, path, int64_t(std::max(type.min, double(INT32_MIN))),
                                            int64_t(std::min(type.max, double(INT32_MAX)))));
            return;
        case FieldKind::Float:
            *static_cast<float*>(value) = JsonReader::Float(v, path, type.min, type.max);
            return;
        case FieldKind::String:
            *static_cast<std::string*>(value) = ReadString(v, path);
            return;
        case FieldKind::TemplatePath:
        case FieldKind::AssetPath: {
            std::string p = ReadString(v, path);
            // An empty path is accepted without looking for a file, so a field can be left without
            // an asset.
            if (!p.empty() && !AssetCache::Exists(p))
                Fail(path,
                     std::string(type.kind == FieldKind::TemplatePath ? "missing template '" : "missing asset '") + p +
                         "' (no file " + AssetCache::FileOf(p) + ")");
            *static_cast<std::string*>(value) = std::move(p);
            return;
        }
        case FieldKind::Enum: {
            const std::string name = ReadString(v, path);
            // Names must match exactly, including case. If none does, the known names are joined
            // in their registered order for the message.
            for (const auto& [n, x] : type.enumValues)
                if (n == name) {
                    type.setEnum(value, x);
                    return;
                }
            std::string known;
            for (const auto& [n, x] : type.enumValues) known += (known.empty() ? "" : ", ") + n;
            Fail(path, "unknown value \"" + name + "\" (expected one of " + known + ")");
        }
        case FieldKind::Vec2:
            *static_cast<glm::vec2*>(value) = JsonReader::Vec<2>(v, path, type.min, type.max);
            return;
        case FieldKind::Vec3:
            *static_cast<glm::vec3*>(value) = JsonReader::Vec<3>(v, path, type.min, type.max);
            return;
        case FieldKind::Euler:
            *static_cast<glm::vec3*>(value) = JsonReader::Vec<3>(v, path, type.min, type.max);
            return;
        case FieldKind::Vec4:
            *static_cast<glm::vec4*>(value) = JsonReader::Vec<4>(v, path, type.min, type.max);
            return;
        // No limits are passed here, unlike for the vector kinds, so type.min and type.max do not
        // affect a color.
        case FieldKind::Color:
            *static_cast<glm::vec4*>(value) = JsonReader::Color(v, path);
            return;
        case FieldKind::Quat:
            *static_cast<glm::quat*>(value) = JsonReader::Rotation(v, path);
            return;
        case FieldKind::Mask: {
            // A signed field stores the same 32 bits: 4294967295 becomes -1, and Write turns it
            // back into 4294967295.
            const uint32_t bits = JsonReader::Mask(v, path);
            if (type.unsignedMask)
                *static_cast<uint32_t*>(value) = bits;
            else
                *static_cast<int32_t*>(value) = int32_t(bits);
            return;
        }
        case FieldKind::ObjectRef:
        case FieldKind::TransformRef:
            // Null stores a default key, which clears the reference. A transform reference is
            // resolved by its object, just like an object reference.
            type.setKey(value, v.is_null() ? SlotTable::Key{} : Resolve(path, [&] { return refs.Object(v); }));
            return;
        case FieldKind::ComponentRef:
            type.setKey(value, v.is_null() ? SlotTable::Key{} : Resolve(path, [&] { return refs.Component(v, type); }));
            return;
        case FieldKind::Events:
            *static_cast<EventList*>(value) = ReadEvents(v, refs, path);
            return;
        case FieldKind::Array:
            if (!v.is_array()) Fail(path, "expected a list, got " + Shown(v));
            // The list takes the length of the JSON array before its elements are read in place. A
            // record element keeps, for any field the JSON does not name, whatever it holds after
            // this resize.
            type.resize(value, v.size());
            for (size_t i = 0; i < v.size(); ++i)
                Read(*type.element, v[i], type.at(value, i), refs, path + "[" + std::to_string(i) + "]");
            return;
        case FieldKind::Record:
            if (!v.is_object()) Fail(path, "expected an object of fields, got " + Shown(v));
            // The dot makes nested names read as one path: field Label of element Events[1] is
            // reported as Events[1].Label.
            ReadFields(RecordFieldsOf(type, path), v, value, refs, path + ".");
            return;
    }
}

void FieldJson::ReadFields(const std::vector<FieldInfo>& fields, const json& values, void* owner,
                           ReferenceResolver& refs, const std::string& prefix) {
    if (!values.is_object()) Fail(prefix.empty() ? "fields" : prefix, "expected an object of fields");
    // Walks the JSON keys rather than the registered fields, so a field that is not named keeps
    // its current value. nlohmann::json iterates its keys in sorted order, so fields are set in
    // that order and not as written in the file.
    for (auto it = values.begin(); it != values.end(); ++it) {
        const FieldInfo* field = nullptr;
        for (const FieldInfo& f : fields)
            if (f.name == it.key()) field = &f;
        if (!field) Fail(prefix + it.key(), "unknown field");
        // Fields set before a failing one stay set; a caller that needs all or nothing must
        // discard owner when this throws.
        Read(field->type, it.value(), field->at(owner), refs, prefix + it.key());
    }
}

// Takes the same storage as Read and has the same precondition on value. It does not modify the
// value; the pointer is non-const to suit the reflection accessors shared with reading.
json FieldJson::Write(const FieldType& type, void* value, ReferenceNamer& names) {
    switch (type.kind) {
        case FieldKind::Bool:
            return *static_cast<bool*>(value);
        case FieldKind::Int:
            return *static_cast<int32_t*>(value);
        case FieldKind::Float:
            // Widening is exact, so 0.1f is written as about 0.10000000149, and narrowing that
            // double gives the same float back.
            return double(*static_cast<float*>(value));
        case FieldKind::String:
        case FieldKind::TemplatePath:
        case FieldKind::AssetPath:
            return *static_cast<std::string*>(value);
        case FieldKind::Enum: {
            const int32_t x = type.getEnum(value);
            // The first name with this value wins, so of two names sharing a value the earlier one
            // is written. A value without a name is written as its number.
            for (const auto& [n, e] : type.enumValues)
                if (e == x) return n;
            return x;
        }
        case FieldKind::Vec2: {
            const auto& p = *static_cast<glm::vec2*>(value);
            return json::array({double(p.x), double(p.y)});
        }
        case FieldKind::Vec3:
        case FieldKind::Euler: {
            const auto& p = *static_cast<glm::vec3*>(value);
            return json::array({double(p.x), double(p.y), double(p.z)});
        }
        case FieldKind::Vec4:
        case FieldKind::Color: {
            const auto& p = *static_cast<glm::vec4*>(value);
            return json::array({double(p.x), double(p.y), double(p.z), double(p.w)});
        }
        // The order is x, y, z, w, although glm's constructor takes w first: the identity rotation
        // is written as [0, 0, 0, 1].
        case FieldKind::Quat: {
            const auto& q = *static_cast<glm::quat*>(value);
            return json::array({double(q.x), double(q.y), double(q.z), double(q.w)});
        }
        case FieldKind::Mask:
            return type.unsignedMask ? *static_cast<uint32_t*>(value) : uint32_t(*static_cast<int32_t*>(value));
        case FieldKind::ObjectRef:
        case FieldKind::TransformRef:
        case FieldKind::ComponentRef:
            return names.Name(type.getKey(value));
        case FieldKind::Events: {
            const auto& list = *static_cast<EventList*>(value);
            if (!list.Present()) return nullptr;
            json out = json::array();
            // Calls() puts this list's own handles back into the calls; the shared vector holds
            // only cleared ones.
            for (const EventCall& c : list.Calls()) {
                json call = {{"target", names.Name(c.target.Key())}, {"component", c.component}, {"op", c.operation}};
                // Handles become ids and floats are widened, while the other values go in as they
                // are. An empty argument adds no "arg" key, which is the form ReadArg accepts for
                // an operation without one.
                std::visit(
                    [&](const auto& a) {
                        using A = std::decay_t<decltype(a)>;
                        if constexpr (std::is_same_v<A, Handle<SceneObject>>)
                            call["arg"] = names.Name(a.Key());
                        else if constexpr (std::is_same_v<A, float>)
                            call["arg"] = double(a);
                        else if constexpr (!std::is_same_v<A, std::monostate>)
                            call["arg"] = a;
                    },
                    c.arg);
                out.push_back(std::move(call));
            }
            return out;
        }
        case FieldKind::Array: {
            json out = json::array();
            const size_t n = type.size(value);
            for (size_t i = 0; i < n; ++i) out.push_back(Write(*type.element, type.at(value, i), names));
            return out;
        }
        case FieldKind::Record: {
            // An unregistered record type is written as an empty object, whereas reading one is an
            // error.
            const auto* fields = TypeRegistry::Get().RecordFields(type.record);
            return fields ? WriteFields(*fields, value, names) : json::object();
        }
    }
    return nullptr;
}

json FieldJson::WriteFields(const std::vector<FieldInfo>& fields, void* owner, ReferenceNamer& names) {
    // Starting from an object makes a type without fields come out as {} rather than null.
    json out = json::object();
    for (const FieldInfo& f : fields) out[f.name] = Write(f.type, f.at(owner), names);
    return out;
}

}  // namespace bb
