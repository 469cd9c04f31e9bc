/*
 * Compares the live objects of an edited scene with the state recorded when they were built, and
 * writes the differences over a copy of the document that was read. Build walks the entries, which
 * line up by index with the document's "objects" array, and handles an object's own keys, then its
 * listed components, then the inside of an instance. References in changed fields go through one
 * FileIds per Build, which may add ids to that same document while it is being written. Text then
 * carries the result back into the original text, and Save puts that text in a file.
 */
#include "engine/scene/SceneWriter.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/ComponentType.h"
#include "engine/scene/EditableScene.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/JsonTextPatch.h"
#include "engine/scene/SceneFile.h"

namespace bb {

namespace {
using json = nlohmann::json;
using ojson = nlohmann::ordered_json;
using Entry = EditableScene::Entry;
using State = EditableScene::ObjectState;

// Every float in a value written with its shortest text.
void TidyAll(ojson& v) {
    // Only floating-point numbers are touched; integers, strings and booleans stay as they are.
    if (v.is_number_float())
        v = SceneWriter::Tidy(v.get<double>());
    else if (v.is_array() || v.is_object())
        for (auto& e : v) TidyAll(e);
}

ojson Vec(const glm::vec3& v) {
    return ojson::array({SceneWriter::Tidy(v.x), SceneWriter::Tidy(v.y), SceneWriter::Tidy(v.z)});
}

// Euler angles in (-180, 180], the way an author writes them.
ojson Angles(const glm::quat& q) {
    // Only angles above 180 are shifted: 270 becomes -90, while 180 itself stays.
    glm::vec3 e = EulerFromQuat(q);
    for (int i = 0; i < 3; ++i)
        if (e[i] > 180.0f) e[i] -= 360.0f;
    return Vec(e);
}

// Uses the name the object had when built, which is the one found in the file, even if it has been
// renamed since.
std::string Label(const ojson& entry, const State& s) {
    std::string l = "object '" + s.name + "'";
    if (entry.contains("id")) l += " (id " + entry["id"].dump() + ")";
    return l;
}

// Names live targets by the ids of the file being written. An object or a
// component that the file names by no id yet gets a new one, written on its entry.
class FileIds : public ReferenceNamer {
public:
    // Reads every id on the entries and their components before any is handed out, as both draw on
    // one number series. With ids 3 and 7 in the file the first new one is 8. Ids that are not
    // integers do not move the counter.
    FileIds(const EditableScene& scene, ojson& doc, std::vector<std::string>& warnings)
        : scene_(scene), doc_(doc), warnings_(warnings) {
        for (const auto& o : doc_["objects"]) {
            Bump(o);
            if (o.contains("components"))
                for (const auto& c : o["components"]) Bump(c);
        }
    }

    // Gives an integer or other id as the file has it, an "outer/inner" string for something
    // inside an instance, or null for no reference. An empty or dead key becomes null silently; a
    // live one that no entry holds becomes null with a warning.
    json Name(SlotTable::Key k) override {
        if (k.index == 0) return nullptr;
        if (!EngineSlots().Resolve(k)) return nullptr;  // gone: the reference reads as none
        Index();
        const auto it = targets_.find(Pack(k));
        if (it == targets_.end()) return Unnamed(k);
        const Target& t = it->second;
        const Entry& e = scene_.Entries()[t.entry];
        switch (t.kind) {
            case Kind::Object:
                return Id(doc_["objects"][t.entry]);
            case Kind::Component:
                return ComponentId(t.entry, t.index);
            case Kind::InnerObject:
                return Inner(t.entry, e.inner[t.index]);
            case Kind::InnerComponent: {
                const auto& in = e.inner[t.index];
                // Components inside an instance have no id of their own here, so only the first of
                // its type can be named, through its object.
                return FirstOfType(in.state, in.state.comps[t.comp]) ? Inner(t.entry, in) : Unnamed(k);
            }
        }
        return Unnamed(k);
    }

private:
    void Bump(const ojson& o) {
        if (o.contains("id") && o["id"].is_number_integer()) next_ = std::max(next_, o["id"].get<int64_t>() + 1);
    }
    json Id(ojson& entry) {
        // An ordered object appends new keys at its end, so the entry is rebuilt with the id in
        // front. The entry keeps its place in the array, but references and pointers to values
        // inside it are no longer valid afterwards.
        if (!entry.contains("id")) {
            // The id goes first, where authors look for it.
            ojson with = ojson::object();
            with["id"] = next_++;
            for (auto& [key, v] : entry.items()) with[key] = v;
            entry = std::move(with);
        }
        return json(entry["id"]);
    }
    // Relies on comps and the entry's "components" array having the same order. A component's own
    // id wins. Of two components of one type without ids, the first is named by the object's id
    // and the second gets a new id.
    json ComponentId(size_t entry, size_t comp) {
        ojson& c = doc_["objects"][entry]["components"][comp];
        if (c.contains("id")) return json(c["id"]);
        const State& s = scene_.Entries()[entry].state;
        // An object's id stands for its first component that fits.
        if (FirstOfType(s, s.comps[comp])) return Id(doc_["objects"][entry]);
        c["id"] = next_++;
        return json(c["id"]);
    }
    // Outer id 12 and inner id 5 give the string "12/5". The outer object receives an id here if
    // it has none; an inner object without one cannot be named.
    json Inner(size_t entry, const EditableScene::Inner& in) {
        if (in.id.is_null()) return Unnamed(in.state.live.Key());
        const json outer = Id(doc_["objects"][entry]);
        return outer.dump() + "/" + in.id.dump();
    }
    // Goes by the live object's current component order and exact type, not by the recorded list.
    // False if either the object or the component is gone.
    static bool FirstOfType(const State& s, const EditableScene::CompState& c) {
        const SceneObject* o = s.live.Get();
        const auto* live = c.live.Get();
        if (!o || !live) return false;
        for (const auto& other : o->Components())
            if (other->Type() == live->Type()) return other.get() == live;
        return false;
    }
    json Unnamed(SlotTable::Key k) {
        warnings_.push_back("a reference to something the file does not hold (slot " + std::to_string(k.index) +
                            ") is written as none");
        return nullptr;
    }

    enum class Kind { Object, Component, InnerObject, InnerComponent };
    // The meaning of index depends on kind: the position in the entry's components for Component,
    // the position in the entry's inner list for the two inner kinds. comp is used by
    // InnerComponent alone.
    struct Target {
        Kind kind;
        size_t entry, index, comp;
    };
    // Index in the high half, generation in the low: index 1, generation 2 gives 4294967298. With
    // the generation in the key, an old reference to a reused slot does not match the new
    // occupant.
    static uint64_t Pack(SlotTable::Key k) { return uint64_t(k.index) << 32 | k.generation; }
    // What each live key of the file's entries is, made on the first reference written.
    void Index() {
        if (indexed_) return;
        indexed_ = true;
        const auto& entries = scene_.Entries();
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            targets_[Pack(e.state.live.Key())] = {Kind::Object, i, 0, 0};
            // Must run before the pass over the root's components below: emplace there leaves
            // existing keys alone, so a component listed on the entry keeps its own target.
            for (size_t c = 0; c < e.state.comps.size(); ++c)
                targets_[Pack(e.state.comps[c].live.Key())] = {Kind::Component, i, c, 0};
            for (size_t n = 0; n < e.inner.size(); ++n) {
                const auto& in = e.inner[n];
                if (in.root) continue;  // the root is named by the entry itself
                targets_[Pack(in.state.live.Key())] = {Kind::InnerObject, i, n, 0};
                for (size_t c = 0; c < in.state.comps.size(); ++c)
                    targets_[Pack(in.state.comps[c].live.Key())] = {Kind::InnerComponent, i, n, c};
            }
            // The root's components from the template: the entry's id names the first that fits.
            for (const auto& in : e.inner)
                if (in.root)
                    for (const auto& c : in.state.comps)
                        targets_.emplace(Pack(c.live.Key()), Target{Kind::Object, i, 0, 0});
        }
    }

    const EditableScene& scene_;
    // The document being written, not a copy: ids given out here appear in the output. It has to
    // outlive this object.
    ojson& doc_;
    std::vector<std::string>& warnings_;
    int64_t next_ = 1;
    bool indexed_ = false;
    std::unordered_map<uint64_t, Target> targets_;
};

// The fields of c that differ from how they stood when built, written with the file's ids.
ojson ChangedFields(const EditableScene::CompState& c, ReferenceNamer& names) {
    // Stays empty for a component that no longer exists, so its entry is left as it was read.
    ojson out = ojson::object();
    Component* live = c.live.Get();
    if (!live) return out;
    const json now = EditableScene::RawFields(*live, *c.type);
    for (const FieldInfo& f : c.type->fields) {
        // Both sides are in raw form, so shortening floats or naming references never counts as a
        // change. Both must hold every field of the type, since a const lookup does not add a
        // missing key.
        if (now[f.name] == c.fields[f.name]) continue;
        // Only changed fields reach the namer, so untouched references cause neither new ids nor
        // warnings.
        ojson v = ojson(FieldJson::Write(f.type, f.at(live), names));
        TidyAll(v);
        out[f.name] = std::move(v);
    }
    return out;
}

// Writes what changed in an object's own keys.
void WriteObject(ojson& entry, const State& was) {
    // Each key is written only if its value differs from the recorded one, so a key the author
    // left out stays out until the value changes. A value changed and then set back exactly counts
    // as unchanged.
    const SceneObject* o = was.live.Get();
    if (!o) return;
    const Transform& t = o->GetTransform();
    if (o->Name() != was.name) entry["name"] = o->Name();
    if (o->Tag() != was.tag) entry["tag"] = o->Tag();
    if (o->Layer() != was.layer) entry["layer"] = o->Layer();
    if (o->ActiveSelf() != was.active) entry["active"] = o->ActiveSelf();
    if (t.LocalPosition() != was.position) entry["position"] = Vec(t.LocalPosition());
    if (t.LocalRotation() != was.rotation) {
        const glm::quat q = t.LocalRotation();
        // Kept in the form the author chose.
        const bool quat = entry.contains("rotation") && entry["rotation"].is_array() && entry["rotation"].size() == 4;
        // An existing array of four is taken as a quaternion in x, y, z, w order; any other form,
        // or no rotation key, gets three angles.
        entry["rotation"] = quat ? ojson::array({SceneWriter::Tidy(q.x), SceneWriter::Tidy(q.y), SceneWriter::Tidy(q.z),
                                                 SceneWriter::Tidy(q.w)})
                                 : Angles(q);
    }
    if (t.LocalScale() != was.scale) entry["scale"] = Vec(t.LocalScale());
}

// Keys already present keep their position and take the new value; new keys go to the end.
// {"a":1,"b":2} merged with {"b":3} gives {"a":1,"b":3}. A missing value arrives as null and is
// first made an object.
void Merge(ojson& fields, const ojson& changed) {
    if (!fields.is_object()) fields = ojson::object();
    for (auto& [k, v] : changed.items()) fields[k] = v;
}

// Writes changed fields inside an instance as overrides, one per object and component.
void WriteOverrides(ojson& entry, const Entry& e, ReferenceNamer& names, std::vector<std::string>& warnings) {
    for (const auto& in : e.inner) {
        const SceneObject* o = in.state.live.Get();
        if (!o) continue;
        const Transform& t = o->GetTransform();
        // The root is exempt because its name, flag and placement are the entry's own keys, which
        // WriteObject handles.
        if (!in.root &&
            (t.LocalPosition() != in.state.position || t.LocalRotation() != in.state.rotation ||
             t.LocalScale() != in.state.scale || o->Name() != in.state.name || o->ActiveSelf() != in.state.active))
            warnings.push_back(Label(entry, e.state) + ": '" + o->Name() +
                               "' inside the instance changed its name, activity or placement, which the format "
                               "keeps only for an instance's root; not written");
        std::map<std::string, int> seen;
        for (const auto& c : in.state.comps) {
            // Counted before unchanged components are skipped: an override names a component by
            // type only, so a changed second one must be recognised even if the first did not
            // change.
            const bool first = seen[c.type->name]++ == 0;
            // Has to come before the search for target. Naming a reference can give this very
            // entry an id, which rebuilds it and would leave a pointer into its overrides
            // dangling.
            const ojson changed = ChangedFields(c, names);
            if (changed.empty()) continue;
            if (!first || (!in.root && in.id.is_null())) {
                warnings.push_back(Label(entry, e.state) + ": " + c.type->name + " on '" + o->Name() +
                                   "' inside the instance changed, but an override cannot name it; not written");
                continue;
            }
            if (!entry.contains("overrides")) entry["overrides"] = ojson::array();
            ojson* target = nullptr;
            for (auto& ov : entry["overrides"]) {
                const bool sameObject =
                    in.root ? !ov.contains("object") : ov.contains("object") && json(ov["object"]) == in.id;
                // The search does not stop at a match, so if several overrides fit, the last takes
                // the changes.
                if (sameObject && ov.value("component", "") == c.type->name) target = &ov;
            }
            if (!target) {
                ojson ov = ojson::object();
                if (!in.root) ov["object"] = ojson(in.id);
                ov["component"] = c.type->name;
                ov["fields"] = ojson::object();
                entry["overrides"].push_back(std::move(ov));
                // Taken after push_back, which may move the array's elements.
                target = &entry["overrides"].back();
            }
            Merge((*target)["fields"], changed);
        }
    }
}
}  // namespace

double SceneWriter::Tidy(double v) {
    // Written as a negation so that NaN, which fails every comparison, is returned unchanged too,
    // along with infinities and values beyond float range. Anything else is rounded to the nearest
    // float, so digits beyond float precision are dropped.
    if (!(std::abs(v) <= double(FLT_MAX))) return v;
    const float f = float(v);
    char buf[32];
    // to_chars adds no terminator, and strtod needs one.
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

ojson SceneWriter::Build() {
    warnings_.clear();
    // Each call starts again from the document as read, so repeated calls do not pile up changes
    // or ids.
    ojson doc = scene_.Document();
    FileIds names(scene_, doc, warnings_);
    const auto& entries = scene_.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.state.live.Missing()) {
            warnings_.push_back(Label(doc["objects"][i], e.state) +
                                " was destroyed while editing; written as it was read");
            continue;
        }
        WriteObject(doc["objects"][i], e.state);
        for (size_t c = 0; c < e.state.comps.size(); ++c) {
            // Computed first for the same reason as in WriteOverrides: it may rebuild the entry
            // that the next line reaches into.
            const ojson changed = ChangedFields(e.state.comps[c], names);
            if (!changed.empty()) Merge(doc["objects"][i]["components"][c]["fields"], changed);
        }
        if (e.instance) WriteOverrides(doc["objects"][i], e, names, warnings_);
    }
    return doc;
}

std::string SceneWriter::Text() {
    const ojson doc = Build();
    // Without original text there is nothing to patch, so the whole document is printed with an
    // indent of one.
    if (scene_.Text().empty()) return doc.dump(1) + "\n";
    return JsonTextPatch::Apply(scene_.Text(), JsonSpan::Scan(scene_.Text()), scene_.Document(), doc);
}

// The scene is only read, so its recorded state stays and a later save again compares with the
// state as built. Warnings() afterwards holds what this save left out.
bool SceneWriter::Save(std::string& error, std::string file) {
    if (file.empty()) file = scene_.File();
    return SceneFile::Replace(file, Text(), error);
}

}  // namespace bb
